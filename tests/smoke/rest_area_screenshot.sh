#!/usr/bin/env bash
# Plays the first rest area in a W by H window under a virtual X server of that size, with a
# short walk in, and checks the screenshot is a picture.
# usage: rest_area_screenshot.sh GAME PNG_CHECK OUT.png DATA_DIR W H WALK_SCRIPT
set -euo pipefail
game=$1 check=$2 out=$3 data=$4 w=$5 h=$6 walk=$7
rm -f "$out"
# SDL and X11 keep caches until exit that the leak checker would report as leaks.
export ASAN_OPTIONS=detect_leaks=0
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$game" --data-dir "$data" --screenshot "$out" --width "$w" --height "$h" \
  --scene Level_0_ResetArea --seed 1 --input "$walk" --frames 400
"$check" "$out" 20
