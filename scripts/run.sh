#!/usr/bin/env bash
# Builds the application (not the tests and developer tools) and starts it from the build tree.
# Extra arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh palvento_application
exec build/Palvento/bin/palvento "$@"
