#!/usr/bin/env bash
# Plays the test stage in a W by H window under a virtual X server of that size and checks the
# screenshot for what the battle camera must show (camera_check.cpp says what each mode checks).
# usage: camera_screenshot.sh GAME PNG_CHECK CAMERA_CHECK OUT.png DATA_DIR W H MODE [game args...]
set -euo pipefail
game=$1 check=$2 cameracheck=$3 out=$4 data=$5 w=$6 h=$7 mode=$8
shift 8
rm -f "$out"
# SDL and X11 keep caches until exit that the leak checker would report as leaks.
export ASAN_OPTIONS=detect_leaks=0
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$game" --data-dir "$data" --screenshot "$out" --width "$w" --height "$h" \
  --scene TestStage --seed 1 "$@"
"$check" "$out" 20
"$cameracheck" "$out" "$mode"
