#!/bin/sh
# Profile-guided build of tavol: an instrumented build, a training
# run (the bench at a shallow depth and two perfts), then the same build directory
# rebuilt with the profile. Both phases share the directory because the compiler
# finds each object's profile by the object's path.
#
#   scripts/build-pgo.sh [build directory, default build-pgo]
#
# The engine ends up in <dir>/tavol.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build-pgo"}
profile_dir="$build_dir/pgo-data"
jobs=${JOBS:-6}

# Step 1. The instrumented build, from a clean profile.
rm -rf "$profile_dir"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTAVOL_TESTS=OFF \
    -DTAVOL_PGO=generate -DTAVOL_PGO_DIR="$profile_dir" >/dev/null
cmake --build "$build_dir" -j "$jobs" --target tavol

# Step 2. Training: searches of the bench positions, and perft on the start
# position and on a position full of castling, en passant and promotions.
"$build_dir/tavol" bench 6 >/dev/null
# Perft reads its input while it counts: each line waits for the total before it.
perft_out=$(mktemp)
totals() { grep -c '^Nodes: ' "$perft_out" || true; }
{
    printf 'perft 5\n'
    until [ "$(totals)" -ge 1 ]; do sleep 0.1; done
    printf 'setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\nperft 4\n'
    until [ "$(totals)" -ge 2 ]; do sleep 0.1; done
    printf 'quit\n'
} | "$build_dir/tavol" >"$perft_out"
rm -f "$perft_out"

# Step 3. The optimised build from the profile.
cmake -S "$source_dir" -B "$build_dir" -DTAVOL_PGO=use >/dev/null
cmake --build "$build_dir" -j "$jobs" --target tavol
echo "profile-guided engine: $build_dir/tavol"
