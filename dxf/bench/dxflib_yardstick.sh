#!/usr/bin/env bash
# The yardstick of loading a DXF drawing: libdxflib reads the file (dxflib_yardstick.cpp
# beside this script). The first run installs libdxflib-dev when it is missing and builds
# the reader into the build folder; the tests and the run script never need it.
#   dxflib_yardstick.sh --build      installs and builds only, printing the reader's path
#   dxflib_yardstick.sh FILE.dxf     reads the file
# The drawing of the benchmark: build/bench/dxf_load_benchmark --write-many-inserts FILE.
# Time the reader itself (its path from --build) against dxf_load_benchmark --load FILE.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${KV_BUILD_DIR:-$root/build}
reader=$build/bench/dxflib_yardstick
if [[ ! -f /usr/include/dxflib/dl_dxf.h ]]; then
    apt-get install -y libdxflib-dev >&2 || { apt-get update >&2 && apt-get install -y libdxflib-dev >&2; }
fi
if [[ ! -x $reader || $here/dxflib_yardstick.cpp -nt $reader ]]; then
    mkdir -p "$(dirname "$reader")"
    g++ -std=c++17 -O2 -o "$reader" "$here/dxflib_yardstick.cpp" -ldxflib
fi
if [[ ${1:-} == --build ]]; then
    echo "$reader"
    exit 0
fi
exec "$reader" "$@"
