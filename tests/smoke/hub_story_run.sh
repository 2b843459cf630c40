#!/usr/bin/env bash
# The story windows played headless by keyboard on fresh slots (so every walk ends where it was
# recorded to). In the hub: the statue's selection raised to level II and left, then the bookcase's
# history held down to its last row and closed with Escape. In the first stage of seed 2: the story
# paper read, its page closed with Escape (the page itself stops the clock; the GoogleTest of the
# same script counts the souls that come after).
# usage: hub_story_run.sh GAME HUB_SCRIPT PAPER_SCRIPT DATA_DIR
set -uo pipefail
game=$1 hubscript=$2 paperscript=$3 datadir=$4
rm -rf "$datadir"
mkdir -p "$datadir/hub" "$datadir/paper"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
status=0
source "$(dirname "$0")/log_order.sh"
log=$("$game" --headless --data-dir "$datadir/hub" --seed 1 --scene Level_Chaos_ResetArea --input "$hubscript" \
  --frames 700 2>&1)
in_order "the hub" "$log" "SCA_GameBlance: selecting at level 0" "SCA_GameBlance: difficulty 1" \
  "SCA_GameBlance: selection left at level 1" "UI_History: 36 pages, 0 read" "UI_History: closed on row 35"
none_of "the hub run wrote to the error channel" "$log" "[error]"
log=$("$game" --headless --data-dir "$datadir/paper" --seed 2 --scene Level_1 --input "$paperscript" --frames 700 2>&1)
in_order "the paper" "$log" "UI_StoryText: page 110 read, 20 souls" "UI_StoryText: closed; the clock runs"
none_of "the paper run wrote to the error channel" "$log" "[error]"
exit $status
