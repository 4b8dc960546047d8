#!/bin/bash
# The Windows build under wine, compared with the Linux engine: builds build-mingw/tavol.exe and
# its helpers, then runs tests/windows/run_wine_tests.py. Exits with 77 (skipped) when the cross
# compiler or wine is not installed (scripts/install-windows-deps.sh installs them).
# Usage: scripts/test-windows.sh LINUX-ENGINE
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
linux=$(realpath "${1:-$root/build/tavol}")
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || [ ! -x /usr/lib/wine/wine64 ]; then
    echo "test-windows: skipped, mingw-w64 or wine64 is not installed"
    exit 77
fi
bash "$root/scripts/build-windows.sh" >/dev/null || exit 1
# The Windows build has no libfathom: no tablebase options to expect.
TAVOL_TABLEBASES=0 python3 "$root/tests/windows/run_wine_tests.py" "$root/build-mingw/tavol.exe" "$linux"
