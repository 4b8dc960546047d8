#!/bin/bash
# Plays Tavol against fairymax inside Debian's xboard, headless under Xvfb, in
# match mode; checks that both games end with a result in the PGN and that the
# SIGINT xboard sends its engines did not kill Tavol. Not part of CI.
# Usage: scripts/xboard_match.sh [path/to/tavol] [games]
set -euo pipefail
engine="$(realpath "${1:-build/tavol}")"
games="${2:-2}"
for tool in /usr/games/xboard /usr/games/fairymax xvfb-run; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xboard fairymax xvfb)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# xboard lingers after a match before it quits its engines; the timeout covers that.
timeout 900 xvfb-run -a /usr/games/xboard -noGUI \
    -fcp "$engine" -fd "$(dirname "$engine")" \
    -scp /usr/games/fairymax -sd "$work" \
    -mm -mg "$games" -tc 0:10 -inc 0.1 -sgf "$work/games.pgn" \
    -debug -debugfile "$work/xboard.debug" >"$work/xboard.out" 2>&1 || true
results=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$work/games.pgn" || true)
grep -E '^\[(White|Black|Result) ' "$work/games.pgn" || true
grep -E '^\{.*\} (1-0|0-1|1/2-1/2)$' "$work/games.pgn" || true
interrupts=$(grep -c 'Interrupting first' "$work/xboard.debug" || true)
crashes=$(grep -ciE 'error (reading|writing) (from|to) first' "$work/xboard.debug" || true)
echo "games with a result: $results of $games; SIGINTs sent to Tavol: $interrupts; Tavol pipe errors: $crashes"
[ "$results" -eq "$games" ] && [ "$crashes" -eq 0 ]
