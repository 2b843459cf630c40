#!/usr/bin/env bash
# Plays the test stage by touch in a 1280 by 720 window under a virtual X server and checks that
# the screenshot shows the touch controls where their layout puts them.
# usage: touch_screenshot.sh GAME PNG_CHECK TOUCH_CHECK SCRIPT OUT.png DATA_DIR
set -euo pipefail
here=$(dirname "$0")
game=$1 check=$2 touchcheck=$3 script=$4 out=$5 data=$6
"$here/window_screenshot.sh" "$game" "$check" "$out" "$data" --scene TestStage --input "$script" --frames 470 --seed 1
"$touchcheck" "$out"
