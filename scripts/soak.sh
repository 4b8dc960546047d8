#!/usr/bin/env bash
# Soak test (not in CI): many fast games against fairymax (xboard) and stockfish (UCI) through
# the match tool, both halves in parallel. Tavol must make no illegal move and never crash, hang
# or lose on time; the last line of each half is the tool's JSON summary.
#   scripts/soak.sh [engine binary, default build/tavol] [games per half, default 200]
#                   [time control, default 2+0.02] [output directory, default build/soak]
set -u
cd "$(dirname "$0")/.."
ENGINE=$(realpath "${1:-build/tavol}")
GAMES=${2:-200}
TC=${3:-2+0.02}
OUT=${4:-build/soak}
# The match tool lives in the shared folder beside the repository, or in the one TAVOL_SHARED names.
TOOL=${TAVOL_SHARED:-../shared}/tools/match.mjs
mkdir -p "$OUT"

for needed in "$ENGINE" /usr/games/fairymax /usr/games/stockfish "$TOOL"; do
    [ -e "$needed" ] || { echo "soak: missing $needed"; exit 1; }
done

node "$TOOL" --a "xboard:$ENGINE" --b "xboard:/usr/games/fairymax" --games "$GAMES" --tc "$TC" \
    --pgn "$OUT/fairymax.pgn" >"$OUT/fairymax.log" 2>&1 &
fairymax=$!
node "$TOOL" --a "uci:$ENGINE" --b "uci:/usr/games/stockfish" --games "$GAMES" --tc "$TC" \
    --pgn "$OUT/stockfish.pgn" >"$OUT/stockfish.log" 2>&1 &
stockfish=$!
wait $fairymax
wait $stockfish

status=0
for half in fairymax stockfish; do
    summary=$(grep '^{' "$OUT/$half.log" | tail -1)
    echo "$half: ${summary:-no summary}"
    # Faults of Tavol (engine A): illegal moves, crashes, hangs, time forfeits.
    case "$summary" in
        *'"aFaults":{}'*) ;;
        *) status=1 ;;
    esac
done
exit $status
