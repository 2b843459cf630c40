#!/usr/bin/env bash
# Takes a screenshot of the UiDemo scene in a window under a virtual X server and checks that the
# text, the bars, the ring, the bag and the buttons are drawn where the layout puts them.
# usage: ui_demo_screenshot.sh GAME PNG_CHECK UI_DEMO_CHECK OUT.png DATA_DIR [game args...]
set -euo pipefail
here=$(dirname "$0")
game=$1 check=$2 uicheck=$3 out=$4 data=$5
shift 5
"$here/window_screenshot.sh" "$game" "$check" "$out" "$data" --scene UiDemo --frames 120 "$@"
"$uicheck" "$out"
