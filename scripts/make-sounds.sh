#!/usr/bin/env bash
# Makes the alert sounds in assets/sounds and the silent clip assets/silence.wav with SoX.
# Every file is 16-bit PCM mono with the canonical 44-byte WAV header, which the sound
# controller reads for a sound's length. The output is the same on every run (no dither), so
# the committed files change only when this script does.
#
# Usage: scripts/make-sounds.sh   (from anywhere; needs the Debian package sox)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/assets/sounds"
rate=22050
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# note <file> <seconds> <synth arguments...>: one partial that starts at once and dies away
# over its whole length.
note() {
  local file=$1 length=$2
  shift 2
  sox -D -n -r "$rate" -b 16 -c 1 "$work/$file" synth "$length" "$@" fade l 0.004 "$length" "$length"
}

# delayed <file> <seconds of silence before>: shifts a part later in time.
delayed() {
  sox -D "$work/$1" "$work/$1.tmp.wav" pad "$2" 0
  mv "$work/$1.tmp.wav" "$work/$1"
}

# finish <name> <seconds> <weight part> ...: mixes the parts with their weights, ends the mix
# after that many seconds (with a short fade, so the cut makes no click), brings the peak to
# -6 dBFS and writes <name>.wav.
finish() {
  local name=$1 length=$2
  shift 2
  local inputs=()
  while [[ $# -gt 0 ]]; do
    inputs+=(-v "$1" "$work/$2")
    shift 2
  done
  if [[ ${#inputs[@]} -eq 3 ]]; then
    sox -D "${inputs[@]}" -b 16 "$out/$name.wav" trim 0 "$length" fade t 0 "$length" 0.06 norm -6
  else
    sox -D -m "${inputs[@]}" -b 16 "$out/$name.wav" trim 0 "$length" fade t 0 "$length" 0.06 norm -6
  fi
}

rm -f "$out"/*.wav

# Bamboo: two hollow knocks.
note bamboo1.wav 0.3 sine 310
note bamboo2.wav 0.15 sine 520
note bamboo3.wav 0.4 sine 300
delayed bamboo3.wav 0.16
note bamboo4.wav 0.2 sine 500
delayed bamboo4.wav 0.16
finish Bamboo 0.45 0.6 bamboo1.wav 0.3 bamboo2.wav 0.5 bamboo3.wav 0.25 bamboo4.wav

# Bell: a struck bell with its inharmonic partials, the high ones dying first.
note bell1.wav 3.5 sine 523.25
note bell2.wav 2 sine 1245
note bell3.wav 1 sine 2110
note bell4.wav 0.5 sine 3050
finish Bell 1.5 0.55 bell1.wav 0.25 bell2.wav 0.12 bell3.wav 0.08 bell4.wav

# Bubble: a short rising blip.
note bubble1.wav 0.3 sine 320:980
finish Bubble 0.2 1 bubble1.wav

# Chime: two notes a major third apart.
note chime1.wav 2 sine 1318.5
note chime2.wav 2.5 sine 1046.5
delayed chime2.wav 0.18
note chime3.wav 0.8 sine 2637
finish Chime 1.2 0.45 chime1.wav 0.45 chime2.wav 0.1 chime3.wav

# Click: a soft, very short click.
note click1.wav 0.04 sine 1800
note click2.wav 0.04 sine 900
finish Click 0.04 0.5 click1.wav 0.5 click2.wav

# Droplet: a falling blip, like a drop on water.
note droplet1.wav 0.35 sine 1500:450
finish Droplet 0.25 1 droplet1.wav

# Glass: a high, clear ping.
note glass1.wav 2.2 sine 2093
note glass2.wav 0.8 sine 4186
finish Glass 0.9 0.8 glass1.wav 0.2 glass2.wav

# Harp: three plucked notes rising.
note harp1.wav 1.5 pluck 523.25
note harp2.wav 1.5 pluck 659.25
delayed harp2.wav 0.12
note harp3.wav 1.8 pluck 783.99
delayed harp3.wav 0.24
finish Harp 1 0.4 harp1.wav 0.35 harp2.wav 0.35 harp3.wav

# Kalimba: a plucked tine with its bright overtone.
note kalimba1.wav 1.4 sine 784
note kalimba2.wav 0.3 sine 2200
finish Kalimba 0.7 0.75 kalimba1.wav 0.25 kalimba2.wav

# Marimba: a soft wooden bar.
note marimba1.wav 1 sine 440
note marimba2.wav 0.25 sine 1760
finish Marimba 0.5 0.8 marimba1.wav 0.2 marimba2.wav

# Ping: a single short high tone.
note ping1.wav 1 sine 1318.5
finish Ping 0.45 1 ping1.wav

# Ripple: a gentle two-note falling chime; the twelfth sound, so the default choice.
note ripple1.wav 2 sine 783.99
note ripple2.wav 0.7 sine 1568
note ripple3.wav 2.4 sine 587.33
delayed ripple3.wav 0.22
note ripple4.wav 0.7 sine 1174.66
delayed ripple4.wav 0.22
finish Ripple 1.2 0.4 ripple1.wav 0.1 ripple2.wav 0.4 ripple3.wav 0.1 ripple4.wav

# Tone: a plain, calm tone.
sox -D -n -r "$rate" -b 16 -c 1 "$work/tone1.wav" synth 0.45 sine 660 fade q 0.03 0.45 0.2
finish Tone 0.45 1 tone1.wav

# Woodblock: one dry knock.
note wood1.wav 0.2 sine 820
note wood2.wav 0.1 sine 1950
finish Woodblock 0.12 0.75 wood1.wav 0.25 wood2.wav

# The silent clip that wakes the output before an alert sound: 3 s at 11,025 Hz.
sox -D -n -r 11025 -b 16 -c 1 "$root/assets/silence.wav" trim 0 3

ls -l "$out" "$root/assets/silence.wav"
