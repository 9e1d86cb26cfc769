#!/usr/bin/env bash
# Report benchmark: a year of realistic history (every day two four-hour sessions, a blink
# every 4 s and a rate sample every 5 s: about 13,000 events a day) written into a temporary
# data folder, then palvento-report on it: statistics and HTML for 8 days and for the year, and
# the year's PDF. Each run prints its stage times and peak memory. Your own history is never read.
#   bench/report-benchmark.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin="$build/Palvento/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The settings store of a fresh installation, so the figures do not depend on yours.
export XDG_CONFIG_HOME="$work/config"

"$bin/palvento-make-history" --from 2025-01-01 --to 2025-12-31 "$work/data"
echo
echo "== 8 days: statistics and HTML"
"$bin/palvento-report" --from 2025-03-03 --to 2025-03-10 --data "$work/data" --html "$work/8days.html"
echo
echo "== a year: statistics and HTML"
"$bin/palvento-report" --from 2025-01-01 --to 2025-12-31 --data "$work/data" --html "$work/year.html"
echo
echo "== a year: statistics, HTML and PDF"
"$bin/palvento-report" --from 2025-01-01 --to 2025-12-31 --data "$work/data" --pdf "$work/year.pdf"
if command -v pdfinfo >/dev/null; then
  pdfinfo "$work/year.pdf" | grep -E '^(Pages|Page size):'
fi
echo
uptime
