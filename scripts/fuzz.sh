#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs all three in parallel.
#   scripts/fuzz.sh [seconds per target, default 600] [work directory, default build-fuzz/runs]
# Corpora start from fuzz/seeds and grow in the work directory; each target's log ends with
# libFuzzer's "Done N runs" line, and crash inputs are written next to it (crash-*, leak-*, ...).
set -u
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
BUILD=build-fuzz
WORK=${2:-$BUILD/runs}

cmake -S . -B $BUILD -DTAVOL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVOL_TESTS=OFF -DTAVOL_BENCH=OFF -DTAVOL_LTO=OFF >/dev/null || exit 1
cmake --build $BUILD -j "$(nproc)" --target fuzz_fen fuzz_parsemove fuzz_commands >/dev/null || exit 1

mkdir -p "$WORK"
pids=()
for target in fen parsemove commands; do
    dir="$WORK/$target"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    cp -n fuzz/seeds/$target/* "$dir/corpus/" 2>/dev/null
    extra=()
    if [ $target = commands ]; then
        # Whole scripts of commands; longer inputs mostly make the analysis poll read more lines.
        extra=(-dict=fuzz/dict_commands.txt -max_len=2048)
    fi
    ./$BUILD/fuzz/fuzz_$target "${extra[@]}" -max_total_time="$SECONDS_EACH" -rss_limit_mb=4096 \
        -timeout=30 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" \
        >"$dir/log.txt" 2>&1 &
    pids+=($!)
done

status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
for target in fen parsemove commands; do
    dir="$WORK/$target"
    echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$dir/log.txt" | tail -1)" \
        "findings: $(ls "$dir/artifacts" | wc -l)"
done
exit $status
