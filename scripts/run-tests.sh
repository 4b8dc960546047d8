#!/bin/bash
# Runs CTest in a build folder, then with --cross the other builds' suites (the Windows build
# under wine, the WebAssembly build under Node), and ends with one line of what ran, what passed
# and what was skipped, so that a pass says what it covered.
# Usage: scripts/run-tests.sh BUILD JOBS [--cross] [more ctest arguments]
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$1
jobs=$2
shift 2
cross=0
if [ "${1:-}" = --cross ]; then
    cross=1
    shift
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT

(cd "$build" && ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -1)
failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of .*/\1/p' "$log" | tail -1)
skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log" | paste -sd ' ')
skipCount=$(echo "$skipped" | wc -w)
[ -n "$total" ] || { total=0; failed=0; status=1; }
summary="ctest ${*:+$* }in $build: $total tests, $((total - failed - skipCount)) passed, $failed failed, $skipCount skipped${skipped:+ ($skipped)}"

if [ $cross -eq 1 ]; then
    bash "$root/scripts/test-windows.sh" "$build/tavol" 2>&1 | tee "$log"
    wine=${PIPESTATUS[0]}
    passed=$(grep -c ' passed (' "$log")
    case $wine in
        0) summary="$summary; wine suite: $passed passed" ;;
        77) summary="$summary; wine suite skipped (mingw-w64 or wine64 not installed)" ;;
        *) summary="$summary; wine suite FAILED ($(grep -c ' failed (' "$log") failed, $passed passed)"
           status=1 ;;
    esac
fi
if [ $cross -eq 1 ]; then
    bash "$root/scripts/test-wasm.sh" "$build/tavol" 2>&1 | tee "$log"
    wasm=${PIPESTATUS[0]}
    case $wasm in
        0) summary="$summary; wasm suite passed" ;;
        77) summary="$summary; wasm suite skipped (emscripten or node not installed)" ;;
        *) summary="$summary; wasm suite FAILED ($(grep -c '^FAIL' "$log") failed)"
           status=1 ;;
    esac
fi
echo "$summary"
exit $status
