#!/usr/bin/env bash
# Replay benchmark of the blink detection pipeline, measured as on a busy user's machine.
#
# Makes a 640x480, 30 fps, 60 s MJPEG face video from the face sample of Debian's opencv-doc and
# runs four programs on it side by side, so every figure is taken under the same load:
#   main      the pipeline as it was before the detection speed work (the reference, below)
#   baseline  this build's palvento-replay with the baseline x86-64 detection code
#   avx2      this build's palvento-replay with the AVX2+FMA detection code
#   plain     palvento-plain-detection: the same detection as one plain single-threaded loop
#             (baseline detection code), the point of comparison
# The variants are forced through PALVENTO_DETECTION_VARIANT. Each program starts again as soon
# as it ends, until all four have finished RUNS runs, so none runs on a quieter machine than the
# others; each figure is the median of a program's first RUNS runs (a shared machine's load
# varies from run to run).
#
# Two rounds: flooded (every frame as fast as the program goes: frames per CPU-second) and
# real time (frames handed in at their time stamps, --realtime: the CPU share of one core at
# 30 fps). Then a table, the ratios against the targets and the machine's load.
#
# The reference is the pipeline of a commit before the speed work (REFERENCE_COMMIT below, or
# --reference-commit REV), driven by this tree's replay tool so both sides are fed (NV12
# pictures, as the recorded-video camera delivers them) and timed the same way: the script
# exports that commit into <build>/replay-reference/src, puts this tree's replay tool in it
# (replay_files below), and builds palvento-replay and the landmark model into
# <build>/replay-reference/src/build (again only when the commit or the tool changed).
# --reference-build DIR names a build folder made that way instead.
#
#   bench/replay-benchmark.sh [--build DIR] [--reference-commit REV | --reference-build DIR]
#                             [--seconds N] [--runs RUNS]
# Defaults: --build build, --seconds 60, --runs 5 (with 3, one noisy run of the plain program
# moved its median, and the AVX2/plain ratio, by more than a tenth). The full output of every
# run stays in <build>/replay-benchmark/ (per-stage CPU times, blinks). The replays keep their
# events in temporary folders of their own: the user's settings and data are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$PWD

# The last commit of main before the detection speed work.
REFERENCE_COMMIT=a5cdaf1ffd324dce56c84b7a9cdb5af825ea173a
# This tree's replay tool and what it brings, put into the reference tree (the whole bench
# folder, so its build file finds what it names; only palvento-replay is built).
replay_files=(bench/* platform/ProcessCpuClock.h platform/ProcessCpuClock.cpp)

build=build
reference_commit=$REFERENCE_COMMIT
reference_build=
seconds=60
runs=5
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --reference-commit) reference_commit=$2; shift 2 ;;
    --reference-build) reference_build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
done
build=$(realpath "$build")
bin="$build/Palvento/bin"
for tool in palvento-replay palvento-plain-detection palvento-make-replay-video; do
  [[ -x "$bin/$tool" ]] || { echo "$bin/$tool is missing: build first" >&2; exit 1; }
done
source_video=/usr/share/doc/opencv-doc/examples/data/Megamind.avi
if [[ ! -f "$source_video" ]]; then
  echo "$source_video is missing (Debian package opencv-doc, see scripts/install-deps.sh)" >&2
  exit 1
fi

# The reference build: made once per commit, then reused.
if [[ -z "$reference_build" ]]; then
  commit=$(git rev-parse --verify "$reference_commit^{commit}")
  reference_root="$build/replay-reference"
  # The build folder inside the exported tree, as in a clone, so a compiler cache finds the
  # objects a clone of that commit has already built.
  reference_build="$reference_root/src/build"
  # Made again when the commit or this tree's replay tool changed.
  stamp="$commit $(cat "${replay_files[@]}" | sha1sum | cut -c1-12)"
  if [[ "$(cat "$reference_root/stamp" 2>/dev/null)" != "$stamp" ]]; then
    echo "Building the reference palvento-replay of ${commit:0:12} in $reference_root ..."
    rm -rf "$reference_root"
    mkdir -p "$reference_root/src"
    git archive "$commit" | tar -x -C "$reference_root/src"
    for file in "${replay_files[@]}"; do cp "$file" "$reference_root/src/$file"; done
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$reference_root/src" -B "$reference_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
    cmake --build "$reference_build" -j3 --target palvento-replay palvento_resources >/dev/null
    echo "$stamp" > "$reference_root/stamp"
  fi
fi
reference_bin="$reference_build/Palvento/bin"
[[ -x "$reference_bin/palvento-replay" ]] || { echo "$reference_bin/palvento-replay is missing" >&2; exit 1; }

out="$build/replay-benchmark"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
loops=()
stop_loops() {
  touch "$work/stop"
  # A loop may start one more run after the stop: keep ending the current runs until every
  # loop has left.
  while :; do
    local alive=0
    for pid in "${loops[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    ((alive)) || break
    for f in "$work"/*.pid; do [[ -e $f ]] && kill "$(cat "$f")" 2>/dev/null || true; done
    sleep 0.5
  done
  wait "${loops[@]}" 2>/dev/null || true
  loops=()
}
trap 'stop_loops; rm -rf "$work"' EXIT

# Runs ended early leave their temporary folders behind: they go with the script's.
export TMPDIR="$work"
video="$work/replay-640x480-30fps.avi"
"$bin/palvento-make-replay-video" "$source_video" "$video" --size 640x480 --fps 30 --seconds "$seconds" --codec MJPG

programs=(main baseline avx2 plain)
describe() {
  case $1 in
    main) echo "main before the speed work (${reference_commit:0:12})" ;;
    baseline) echo "baseline variant" ;;
    avx2) echo "AVX2 variant" ;;
    plain) echo "plain single-threaded program" ;;
  esac
}
# Runs in a subshell of its own, which it replaces, so ending the run ends the program.
run_program() { # name, extra arguments...
  local name=$1
  shift
  case $name in
    main) exec "$reference_bin/palvento-replay" "$@" "$video" ;;
    baseline) exec env PALVENTO_DETECTION_VARIANT=baseline "$bin/palvento-replay" "$@" "$video" ;;
    avx2) exec env PALVENTO_DETECTION_VARIANT=avx2 "$bin/palvento-replay" "$@" "$video" ;;
    plain) exec env PALVENTO_DETECTION_VARIANT=baseline "$bin/palvento-plain-detection" "$@" "$video" ;;
  esac
}

# Runs the four programs side by side, each again and again, until each has ended RUNS times;
# run n's output is <round>.<name>.<n>.log.
side_by_side() { # round, extra arguments...
  local round=$1
  shift
  rm -f "$work/stop" "$work"/*.pid
  for name in "${programs[@]}"; do
    (
      n=0
      while [[ ! -e "$work/stop" ]]; do
        log="$work/$round.$name.$n.log"
        run_program "$name" "$@" >"$log" 2>&1 &
        echo $! >"$work/$name.pid"
        status=0
        wait $! || status=$?
        echo "$status" >"$log.status"
        n=$((n + 1))
      done
    ) &
    loops+=($!)
  done
  local name n last=$((runs - 1))
  for name in "${programs[@]}"; do
    while [[ ! -e "$work/$round.$name.$last.log.status" ]]; do sleep 1; done
  done
  stop_loops
  for name in "${programs[@]}"; do
    for ((n = 0; n < runs; n++)); do
      cp "$work/$round.$name.$n.log" "$out/$round.$name.$n.log"
      if [[ "$(cat "$work/$round.$name.$n.log.status")" != 0 ]]; then
        echo "$name failed in the $round round:" >&2
        cat "$out/$round.$name.$n.log" >&2
        exit 1
      fi
    done
  done
}

# The median over the runs of one program in one round of the number after "label: ", and the
# range in brackets.
figure() { # round, name, label
  local n
  for ((n = 0; n < runs; n++)); do
    sed -n "s/^$3: \([0-9.]*\).*/\1/p" "$out/$1.$2.$n.log" | head -n 1
  done | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) exit
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f", m
    if (NR > 1) printf " (%.1f-%.1f)", v[1], v[NR]
  }'
}

echo "load before: $(uptime)"
echo "Flooded round: four programs side by side ..."
side_by_side flooded
echo "Real-time round (30 fps): four programs side by side ..."
side_by_side realtime --realtime
echo "load after:  $(uptime)"

declare -A fps share undecoded
for name in "${programs[@]}"; do
  fps[$name]=$(figure flooded "$name" "frames per CPU-second")
  share[$name]=$(figure realtime "$name" "CPU share of one core")
  undecoded[$name]=$(figure realtime "$name" "CPU share of one core without decoding")
done

echo
echo "median of $runs runs (range); real time without decoding: the video's decoding and"
echo "picture packing left out, the part a camera delivering uncompressed pictures does itself"
printf '%-44s %24s %26s %26s\n' "" "flooded: frames/CPU-s" "real time: % of one core" "without decoding"
for name in "${programs[@]}"; do
  printf '%-44s %24s %26s %26s\n' "$(describe "$name")" "${fps[$name]}" "${share[$name]}" "${undecoded[$name]:-n/a}"
done
# The ratios and verdicts use the medians.
for name in "${programs[@]}"; do
  fps[$name]=${fps[$name]%% *}
  share[$name]=${share[$name]%% *}
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
verdict() { awk -v v="$1" -v t="$2" -v dir="$3" 'BEGIN { ok = dir == "min" ? v >= t : v < t; print ok ? "met" : "MISSED" }'; }
echo
r=$(ratio "${fps[avx2]}" "${fps[main]}")
echo "AVX2 / main:             ${r}x  (target >= 1.4: $(verdict "$r" 1.4 min))"
r=$(ratio "${fps[avx2]}" "${fps[plain]}")
echo "AVX2 / plain program:    ${r}x  (target >= 1.2: $(verdict "$r" 1.2 min))"
r=$(ratio "${fps[baseline]}" "${fps[main]}")
echo "baseline / main:         ${r}x  (target >= 1.0, no slower: $(verdict "$r" 1.0 min))"
echo "AVX2 in real time:       ${share[avx2]} % of one core  (target < 20: $(verdict "${share[avx2]}" 20 max));" \
  "without decoding ${undecoded[avx2]%% *} %"

# Both variants must find the same blinks, at the same times, with the same durations.
blinks() { grep '^blink at' "$1" || true; }
if diff <(blinks "$out/flooded.baseline.0.log") <(blinks "$out/flooded.avx2.0.log") >/dev/null; then
  echo "blinks of the baseline and AVX2 variants: identical ($(blinks "$out/flooded.avx2.0.log" | wc -l) blinks)"
else
  echo "blinks of the baseline and AVX2 variants: DIFFERENT (see $out/flooded.*.log)"
fi
echo "full outputs (per-stage CPU times, blinks): $out"
