#!/usr/bin/env bash
# Plays the game in a real window under Xvfb with the mouse, the way a person would:
# title, home, a run of the first area, then a minute of taps on both halves of the
# screen. Records every frame's time with tools/frame_times and prints its summary
# (percentiles per scene and the peak resident memory).
#
#   bash scripts/play_in_window.sh [seconds of play, default 60] [frames.csv]
#
# Needs a build (scripts/build.sh), Xvfb and xdotool (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
play_seconds=${1:-60}
csv=${2:-/tmp/blockrun-frames.csv}
tool=build/tools/frame_times/frame_times
[ -x "$tool" ] || { echo "play_in_window: build first (scripts/build.sh)" >&2; exit 1; }

display=:$((90 + RANDOM % 100))
data=$(mktemp -d)
Xvfb "$display" -screen 0 720x1280x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$data"' EXIT
export DISPLAY=$display
sleep 1

# At 30 frames a second: the menus take about 20 s, then the play time.
frames=$(( (25 + play_seconds) * 30 ))
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$tool" --data-dir "$data" --frames "$frames" --out "$csv" > "$data/summary.txt" 2> "$data/log.txt" &
game=$!

window=""
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "play_in_window: no window appeared" >&2; kill $game; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT

# A click at a logical point of the 640-wide portrait frame (top-left origin); the
# frame is letterboxed into the window, so map through the same fit.
click() {
  python3 - "$1" "$2" "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY' | { read -r sx sy; xdotool mousemove "$sx" "$sy" click 1; }
import sys
lx, ly, x, y, w, h = map(float, sys.argv[1:])
s = min(w / 640, h / 1136)
ox, oy = x + (w - 640 * s) / 2, y + (h - 1136 * s) / 2
print(int(ox + lx * s), int(oy + ly * s))
PY
}

sleep 6;  click 320 568     # title: touch the screen
sleep 4;  click 589 128     # the day's login bonus: close
sleep 2;  click 178 942     # the first area's run
sleep 2;  click 320 942     # the start-buff offer: confirm
sleep 3
end=$((SECONDS + play_seconds))
while [ $SECONDS -lt $end ] && kill -0 $game 2>/dev/null; do
  # Left half turns and drifts, right half jumps: mostly right, sometimes left.
  if [ $((RANDOM % 4)) -eq 0 ]; then click $((60 + RANDOM % 200)) $((600 + RANDOM % 400)); else click $((380 + RANDOM % 200)) $((600 + RANDOM % 400)); fi
  sleep 0.$((3 + RANDOM % 6))
done
wait $game || true
cat "$data/summary.txt"
echo "frames: $csv"
