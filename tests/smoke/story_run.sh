#!/usr/bin/env bash
# The story played headless. The first rest area on a fresh save folder: the shop keeper's
# introduction by taps and J, control back, the walk to the exit; continued from the title, the
# introduction does not play again. The first stage's boss arena on a slot the story tests save
# through the real save path by its entrance: "Load", the rogue's first meeting to the fight.
# usage: story_run.sh GAME STORY_TESTS INTRO_SCRIPT ARENA_SCRIPT
set -uo pipefail
game=$1 tests=$2 intro=$3 arena=$4
data=$(mktemp -d)
slot=$(mktemp -d)
trap 'rm -rf "$data" "$slot"' EXIT
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
status=0
source "$(dirname "$0")/log_order.sh"

log=$("$game" --headless --scene Level_0_ResetArea --data-dir "$data" --seed 1 --input "$intro" --frames 1400 2>&1)
in_order "the intro" "$log" 'Event_StoryTrige: "FAST_SHOP" runs' "UI_Story: the dialogue closes" \
  'SceneLoader: "Level_0_ResetArea" -> "Level_2"'
none_of "the intro wrote an error" "$log" "[error]"
log=$("$game" --headless --data-dir "$data" --seed 1 --input "$(dirname "$intro")/title_load.txt" --frames 700 2>&1)
in_order "the continue" "$log" 'SceneLoader: "Login" -> '
none_of "the intro played again" "$log" '"FAST_SHOP" runs'

if ! ASHBLADE_ARENA_SLOT_OUT="$slot/Datas/SaveData" "$tests" --gtest_filter='StoryArenaTest.*' >/dev/null; then
  echo "the story tests did not save the slot"
  exit 1
fi
log=$("$game" --headless --data-dir "$slot" --seed 1 --input "$arena" --frames 1000 2>&1)
in_order "the arena" "$log" 'SceneLoader: "Login" -> "Level_1"' 'Event_StoryTrige: "FAST_BOSS_1" runs' \
  "UI_Story: the dialogue closes" "Event_StoryTrige: the fight with the rogue begins"
none_of "the arena wrote an error" "$log" "[error]"
exit $status
