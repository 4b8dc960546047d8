#!/bin/bash
# Instruction counts of the search and of perft under callgrind: exact and repeatable on a shared
# machine, where wall times swing. Not a test: a run takes a few minutes.
#
# usage: bench/instructions.sh [depth of the search bench, default 5]
#
# valgrind cannot run every host's instructions (AVX-512), so the counted build is made for a
# fixed set, Zen 3 unless MARCH says otherwise, in BUILD (default build-count). The same set on any
# machine gives the same counts, which is what lets figures of different days be compared.
# "search only" is the total less the clearing of the tables (the memset line), which depends
# on the table sizes and not on the search.
set -euo pipefail
cd "$(dirname "$0")/.."
depth=${1:-5}
build=${BUILD:-build-count}
march=${MARCH:-znver3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOL_NATIVE=OFF -DTAVOL_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-march=$march" >/dev/null
cmake --build "$build" -j "$(nproc)" --target tavol >/dev/null

# The Ir total of one callgrind run of the command; its profile is left in $out/$1.
count() {
    local name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out/$name" "$@" >"$out/$name.out" 2>&1
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$out/$name.out"
}

total=$(count search "$build/tavol" bench "$depth")
nodes=$(sed -n 's/^signature: \([0-9]*\)$/\1/p' "$out/search.out")
memset=$(callgrind_annotate "$out/search" 2>/dev/null |
    awk '/memset/ { gsub(",", "", $1); sum += $1 } END { print sum + 0 }')
echo "tavol bench $depth ($march): $total instructions, memset $memset, $nodes nodes"
awk -v t="$total" -v m="$memset" -v n="$nodes" \
    'BEGIN { printf "search only %.1f M, %.1f a node\n", (t - m) / 1e6, (t - m) / n }'
echo "by function, exclusive, the first 15:"
callgrind_annotate "$out/search" 2>/dev/null | grep -E '^ *[0-9,]+ \(' | sed -n 2,16p | cut -c1-120

# Perft's figure is the whole process, start-up included, over the leaves. Perft reads its input
# while it counts, so "quit" waits for the total.
perftInput() {
    printf 'setboard %s\nperft %s\n' "$1" "$2"
    until grep -q '^Nodes: ' "$3" 2>/dev/null; do sleep 0.1; done
    printf 'quit\n'
}
while IFS='|' read -r name fen perftDepth; do
    total=$(perftInput "$fen" "$perftDepth" "$out/perft-$name.out" |
        count "perft-$name" "$build/tavol")
    leaves=$(sed -n 's/^Nodes: \([0-9]*\)$/\1/p' "$out/perft-$name.out")
    awk -v t="$total" -v l="$leaves" -v n="$name" -v d="$perftDepth" \
        'BEGIN { printf "%s perft %s: %.2f M instructions, %.2f a leaf\n", n, d, t / 1e6, t / l }'
done <<'EOF'
kiwipete|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|4
start|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|5
EOF
