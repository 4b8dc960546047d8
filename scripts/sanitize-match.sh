#!/bin/bash
# Whole games with the checked build: the address and undefined-behaviour sanitizer build, whose
# positions are consistency-checked after every make and unmake, plays fairymax over xboard
# through the shared match tool; or, with "chess960" last, Chess960 over UCI against a weakened
# stockfish. A sanitizer report or a failed check, an illegal move, a crash, a hang or a time
# forfeit of Tavol fails the run. The last line is the tool's JSON summary.
#   scripts/sanitize-match.sh [engine, default build-sanitize/tavol] [games, default 6]
#                             [time control, default 5+0.05] [output folder, default beside it]
#                             [chess960]
# The match tool lives in the folder shared beside the repository, or in the one TAVOL_SHARED
# names.
set -u
cd "$(dirname "$0")/.."
ENGINE=$(realpath "${1:-build-sanitize/tavol}")
GAMES=${2:-6}
TC=${3:-5+0.05}
OUT=${4:-$(dirname "$ENGINE")/match}
VARIANT=${5:-standard}
TOOL=$(realpath -m "${TAVOL_SHARED:-../shared}/tools/match.mjs")
if [ "$VARIANT" = chess960 ]; then
    OPPONENT=/usr/games/stockfish
    PLAY=(--a "uci:$OUT/tavol" --b "uci:$OPPONENT" --binit "setoption name Skill Level value 3"
          --variant chess960 --seed 24)
else
    OPPONENT=/usr/games/fairymax
    PLAY=(--a "xboard:$OUT/tavol" --b "xboard:$OPPONENT")
fi

for needed in "$ENGINE" "$OPPONENT" "$TOOL"; do
    [ -e "$needed" ] || { echo "sanitize-match: missing $needed" >&2; exit 1; }
done
if ! grep -q __asan_init "$ENGINE" || ! grep -q "position consistency check failed" "$ENGINE"; then
    echo "sanitize-match: $ENGINE is not the sanitizer build with the position checks" >&2
    exit 1
fi
rm -rf "$OUT"
mkdir -p "$OUT"

# The match tool drops the engines' standard error, where the sanitizers and a failed check
# report (the undefined-behaviour one ignores log_path): a wrapper keeps it in a file.
cat >"$OUT/tavol" <<WRAPPER
#!/bin/sh
exec "$ENGINE" "\$@" 2>>"$OUT/stderr.txt"
WRAPPER
chmod +x "$OUT/tavol"
: >"$OUT/stderr.txt"
ASAN_OPTIONS=handle_abort=1 UBSAN_OPTIONS=print_stacktrace=1 \
    node "$TOOL" "${PLAY[@]}" --games "$GAMES" --tc "$TC" \
    --pgn "$OUT/games.pgn" >"$OUT/match.log" 2>&1
grep -v '^{' "$OUT/match.log"
summary=$(grep '^{' "$OUT/match.log" | tail -1)

status=0
fail() { echo "sanitize-match: $*" >&2; status=1; }
[ -n "$summary" ] || fail "no summary from the match tool"
case "$summary" in *"\"games\":$GAMES,"*) ;; *) fail "not $GAMES games played" ;; esac
case "$summary" in *'"aborted"'*) fail "the match was aborted" ;; esac
case "$summary" in *'"aFaults":{}'*) ;; *) fail "faults of Tavol (illegal moves, crashes, hangs, time forfeits)" ;; esac
if [ -s "$OUT/stderr.txt" ]; then
    fail "the engine wrote to its standard error (a sanitizer report or a failed check):"
    head -40 "$OUT/stderr.txt" >&2
fi
echo "${summary:-no summary}"
exit $status
