#!/usr/bin/env bash
# A windowed run with no display to open a window on must stop at once, say why and point at
# --headless, rather than run unseen on SDL's offscreen driver.
# usage: no_display.sh GAME DATA_DIR
set -uo pipefail
game=$1 data=$2
export ASAN_OPTIONS=detect_leaks=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --data-dir "$data" --frames 600 2>&1 >/dev/null)
rc=$?
echo "$err"
if [[ $rc -ne 1 ]]; then echo "expected exit code 1, got $rc"; exit 1; fi
if [[ $err != *"cannot open a window"* || $err != *"--headless"* ]]; then
  echo "expected a message that names the problem and suggests --headless"
  exit 1
fi
