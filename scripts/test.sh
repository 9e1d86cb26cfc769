#!/usr/bin/env bash
# Builds Palvento and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
jobs=$(nproc)
(( jobs < 4 )) && jobs=4
ctest --test-dir build --output-on-failure -j "$jobs"
