#!/usr/bin/env bash
# Starts test programs the way a developer or an IDE does: directly, not through the test
# wrapper, in a desktop session whose home already holds a user's settings, data and autostart
# entries. Each program must pass, leave that home and runtime folder exactly as they were, and
# remove its own temporary folders when it ends.
# Usage: started-by-hand.sh PROGRAM...
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/palvento-by-hand.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
session="$scratch/session"
home="$session/home"
mkdir -p "$home/.config/autostart" "$home/.config/WDX" "$home/.local/share/Palvento/db" \
         "$home/.cache" "$session/run" "$scratch/tmp"
chmod 700 "$session/run"

# What a user of the desktop has: another application's login item, Palvento's own login item,
# settings, a diagnostics log and a week of events.
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/true\n' \
  >"$home/.config/autostart/org.example.Other.desktop"
printf '[Desktop Entry]\nType=Application\nName=Palvento\nExec=/opt/Palvento/bin/palvento-autostart\n' \
  >"$home/.config/autostart/com.wdx.PalventoAutostart.desktop"
printf '[General]\nExecutionCounter=42\nLaunchAtStartup=true\nLanguage=de_DE\n' >"$home/.config/WDX/Palvento.conf"
printf 'a line of an earlier run\n' >"$home/.local/share/Palvento/info.log"
head -c 1000 /dev/urandom >"$home/.local/share/Palvento/db/2026-50.db"

snapshot() {
  (cd "$session" && find . -printf '%y %m %s %p\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
before=$(snapshot)

failed=0
for program in "$@"; do
  env -i PATH="$PATH" LANG=C.UTF-8 TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen \
      HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$session/run" \
      "$program" >"$scratch/output" 2>&1
  status=$?
  name=$(basename "$program")
  if [[ $status -ne 0 ]]; then
    echo "FAIL: $name started by hand exited with $status:" >&2
    tail -n 40 "$scratch/output" >&2
    failed=1
  fi
  after=$(snapshot)
  if [[ "$after" != "$before" ]]; then
    echo "FAIL: $name started by hand changed the user's files:" >&2
    diff <(echo "$before") <(echo "$after") >&2
    failed=1
    before=$after
  fi
  leftovers=$(find "$scratch/tmp" -mindepth 1 -maxdepth 1 -name 'palvento-test.*')
  if [[ -n "$leftovers" ]]; then
    echo "FAIL: $name left its private folders behind: $leftovers" >&2
    failed=1
  fi
  rm -rf "${scratch:?}/tmp/"*
done
exit $failed
