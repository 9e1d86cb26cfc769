#!/usr/bin/env bash
# Installs what is missing, then configures and builds Palvento (Release, Ninja) in ./build.
# With target names as arguments only those are built (and what they need), else everything.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
targets=()
if (( $# > 0 )); then
  targets=(--target "$@")
fi
cmake --build build "${targets[@]}"
