#!/bin/bash
# Installs the mingw-w64 cross compiler and wine, needed for the Windows build and its tests.
set -e
need=()
have() { dpkg -s "$1" >/dev/null 2>&1; }
for pkg in g++-mingw-w64-x86-64-posix wine64; do
    have "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${need[*]} (run as root to install them)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
