#!/bin/bash
# Cross-builds the static Windows engine into build-mingw/tavol.exe.
# Also builds the two helpers of the wine tests: build-mingw/platform_probe.exe
# drives the platform layer alone, build-mingw/pipe_relay.exe runs a program
# on Windows pipes.
# Usage: scripts/build-windows.sh [Release|RelWithDebInfo|Debug]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
type="${1:-Release}"
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
    echo "x86_64-w64-mingw32-g++-posix not found (scripts/install-windows-deps.sh installs it)" >&2
    exit 1
fi
mkdir -p "$root/build-mingw"
x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -Wall -Wextra -fno-exceptions -fno-rtti \
    -static -static-libgcc -static-libstdc++ -I"$root" \
    "$root/tests/windows/platform_probe.cpp" "$root/platform/windows.cpp" \
    -o "$root/build-mingw/platform_probe.exe"
x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -Wall -Wextra -fno-exceptions -fno-rtti \
    -static -static-libgcc -static-libstdc++ \
    "$root/tests/windows/pipe_relay.cpp" -o "$root/build-mingw/pipe_relay.exe"
cmake -S "$root" -B "$root/build-mingw" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE="$type" -DTAVOL_TESTS=OFF -DTAVOL_BENCH=OFF
cmake --build "$root/build-mingw" -j 6 --target tavol
echo "built $root/build-mingw/tavol.exe"
