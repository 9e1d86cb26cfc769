#!/usr/bin/env bash
# Builds Palvento and starts it from the build tree. Extra arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/Palvento/bin/palvento "$@"
