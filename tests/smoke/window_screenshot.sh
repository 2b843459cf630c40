#!/usr/bin/env bash
# Runs the game in a real window under a virtual X server and checks the screenshot is a picture.
# usage: window_screenshot.sh GAME PNG_CHECK OUT.png DATA_DIR [game args...]
set -euo pipefail
game=$1 check=$2 out=$3 data=$4
shift 4
rm -f "$out"
# SDL and X11 keep caches until exit that the leak checker would report as leaks.
export ASAN_OPTIONS=detect_leaks=0
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$data" --screenshot "$out" "$@"
"$check" "$out" 20
