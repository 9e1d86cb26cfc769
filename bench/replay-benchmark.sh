#!/usr/bin/env bash
# Replay benchmark of the blink detection pipeline: makes a 640x480, 30 fps, 60 s MJPEG video
# from the face sample of Debian's opencv-doc package and runs palvento-replay on it on one
# core, decoding included. The replay keeps its events in a temporary folder of its own.
#   bench/replay-benchmark.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin="$build/Palvento/bin"
source_video=/usr/share/doc/opencv-doc/examples/data/Megamind.avi
if [[ ! -f "$source_video" ]]; then
  echo "$source_video is missing (Debian package opencv-doc, see scripts/install-deps.sh)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/palvento-make-replay-video" "$source_video" "$work/replay-640x480-30fps.avi" \
  --size 640x480 --fps 30 --seconds 60 --codec MJPG
taskset -c 0 "$bin/palvento-replay" "$work/replay-640x480-30fps.avi"
