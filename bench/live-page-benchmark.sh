#!/usr/bin/env bash
# What the Live page costs: the whole application runs on a virtual X display with a window
# manager and a recorded 640x480, 30 fps face video as its camera, first with the Live page shown
# (annotated preview, both live charts), then with the window minimised (tracking alone: no
# preview, the charts sample but do not paint), each twice. For each phase it prints the processor time of
# the whole application and of its threads, as a share of one core, and the machine's load.
#   bench/live-page-benchmark.sh [BUILD_DIR] [SECONDS_PER_PHASE]   (defaults: build, 30)
# Needs Xvfb, openbox and xdotool (scripts/install-deps.sh); the face video is the tests' one,
# which the build makes (target palvento_face_video). Runs in a temporary home: the user's
# settings and data are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
phase_seconds=${2:-30}
bin="$build/Palvento/bin"
source_video=/usr/share/doc/opencv-doc/examples/data/Megamind.avi
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (see scripts/install-deps.sh)" >&2; exit 1; }
done
[[ -x "$bin/palvento" ]] || { echo "$bin/palvento is missing: build first" >&2; exit 1; }
[[ -f "$source_video" ]] || { echo "$source_video is missing (Debian package opencv-doc)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A private home, and no desktop session of the caller.
mkdir -p "$work"/{home,config,data,cache,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XAUTHORITY

# The tests' face video, made by the build (once; up to date it costs nothing).
cmake --build "$build" --target palvento_face_video >/dev/null
video="$build/test-data/face-640x480-30fps.avi"
[[ -f "$video" ]] || { echo "$video is missing: the build did not make it" >&2; exit 1; }

# A 1280x800 screen with a window manager that minimises windows as desktops do (the window is
# unmapped and marked iconic, so the application sees it minimised).
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
openbox >"$work/wm.log" 2>&1 &
pids+=($!)

sleep 1
PALVENTO_CAMERA_VIDEO="$video" "$bin/palvento" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)

window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Palvento$' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  sleep 0.2
done
[[ -n "$window" ]] || { echo "the main window did not appear" >&2; tail -n 20 "$work/app.log" >&2; exit 1; }

ticks_per_second=$(getconf CLK_TCK)

# "tid name ticks" for every thread of the application (user + system time).
thread_times() {
  local task
  for task in /proc/"$app"/task/*; do
    local stat
    stat=$(cat "$task/stat" 2>/dev/null) || continue
    # The name is in parentheses and may hold blanks; the fields after it are fixed.
    local rest=${stat##*) }
    local fields=($rest)
    local name
    name=$(tr ' ' '_' 2>/dev/null <"$task/comm") || continue
    echo "${task##*/} $name $((fields[11] + fields[12]))"
  done
}

# Measures one phase: the share of one core used by the whole application and by each thread
# kind (the GUI thread, the scene graph's render thread, the others together).
measure() {
  local label=$1
  local before after
  before=$(thread_times)
  local start_ns end_ns
  start_ns=$(date +%s%N)
  sleep "$phase_seconds"
  after=$(thread_times)
  end_ns=$(date +%s%N)
  local load
  load=$(cut -d ' ' -f 1-3 /proc/loadavg)
  awk -v label="$label" -v app="$app" -v hz="$ticks_per_second" -v elapsed_ns=$((end_ns - start_ns)) -v load="$load" '
    NR == FNR { start[$1] = $3; next }
    {
      used = $3 - ($1 in start ? start[$1] : 0)
      total += used
      if ($1 == app) kind = "GUI thread"
      else if ($2 ~ /^QSGRenderThread/) kind = "render thread"
      else if ($2 ~ /^llvmpipe/) kind = "software OpenGL rasteriser (llvmpipe)"
      else if ($2 == "palvento") kind = "tracking and preview threads"
      else kind = "other threads"
      by_kind[kind] += used
    }
    END {
      seconds = elapsed_ns / 1e9
      printf "%s (%.1f s, load average %s):\n", label, seconds, load
      printf "  %-44s %6.1f %% of one core\n", "whole application", 100 * total / hz / seconds
      for (kind in by_kind)
        printf "  %-44s %6.1f %%\n", kind, 100 * by_kind[kind] / hz / seconds | "sort"
    }' <(echo "$before") <(echo "$after")
}

echo "machine: $(nproc) cores; $(uptime)"
echo "camera: recorded video 640x480 at 30 fps; window $(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')"
# The model loads, the face is found and the session opens.
sleep 20
# Each state twice, alternating, so that a change of the machine's load shows.
for round in 1 2; do
  measure "Live page shown, round $round"
  xdotool windowminimize "$window"
  sleep 3
  if [[ $(xdotool search --onlyvisible --name '^Palvento$' | wc -l) -ne 0 ]]; then
    echo "the window did not minimise" >&2
    exit 1
  fi
  measure "window minimised, round $round"
  xdotool windowactivate "$window"
  sleep 3
done
echo "machine: $(uptime)"
