#!/bin/bash
# Installs the mingw-w64 cross compiler and wine, needed for the Windows build and its tests.
exec bash "$(dirname "$0")/install-deps.sh" --no-recommends g++-mingw-w64-x86-64-posix wine64
