#!/usr/bin/env bash
# Runs one test program with a fresh, private home and XDG folders, removed afterwards, and a
# scrubbed environment. Test programs also isolate themselves (tests/support/TestIsolation.h),
# so one started by hand is just as safe; inside this root they keep the folders made here.
# With --xvfb the program gets its own virtual X display instead of the offscreen platform, of
# 1280x1024 pixels unless --screen <width>x<height>x<depth> follows.
set -u
use_xvfb=0
screen=1280x1024x24
if [[ "${1:-}" == "--xvfb" ]]; then
  use_xvfb=1
  shift
  if [[ "${1:-}" == "--screen" ]]; then
    screen=$2
    shift 2
  fi
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/palvento-test.XXXXXX")
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
touch "$root/.palvento-test-root"
export HOME="$root/home"
export XDG_CONFIG_HOME="$root/config"
export XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export PALVENTO_TEST_ROOT="$root"
# The same fonts on every machine (see fonts.conf), so texts measure alike and screenshots are
# stable.
export FONTCONFIG_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fonts.conf"
# Running as root (CI) makes the web engine refuse its sandbox.
export QTWEBENGINE_DISABLE_SANDBOX=1
# Nothing of the developer's desktop session reaches a test: no session bus (tray icons,
# settings daemons), no Wayland compositor, and no X display unless the test gets its own.
# A run on a desktop then behaves like one in CI.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY XAUTHORITY

if [[ $use_xvfb -eq 1 ]]; then
  # Xvfb picks a free display itself and reports it, so parallel tests never collide.
  # -noreset: by default the server resets itself each time its last client leaves, which the
  # tests that start the application again and again make it do many times; once, a program
  # started just after such a moment could not connect to a display that had served the
  # program before it seconds earlier. Without resets the display stays up, as a user's does.
  Xvfb -displayfd 5 -noreset -screen 0 "$screen" -nolisten tcp 5>"$root/display" 2>"$root/xvfb.log" &
  xvfb_pid=$!
  # Up to 30 s: a loaded CI machine may be slow to start it.
  for _ in $(seq 300); do
    [[ -s "$root/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s "$root/display" ]]; then
    echo "Xvfb did not start:" >&2
    cat "$root/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$root/display")"
  unset QT_QPA_PLATFORM
fi
"$@"
status=$?
# A display that went away under the test explains its failure better than the test can.
if [[ -n "$xvfb_pid" ]] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
  echo "The test's X server (display $DISPLAY) ended during the test; its log:" >&2
  cat "$root/xvfb.log" >&2
  xvfb_pid=
fi
# A program that never called TestIsolation::isolate() would be unsafe when started by hand.
if [[ $status -eq 0 && ! -e "$root/.isolated" ]]; then
  echo "$1 did not isolate itself: start main() with TestIsolation::isolate() or use PALVENTO_TEST_MAIN" >&2
  exit 1
fi
exit $status
