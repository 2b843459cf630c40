#!/usr/bin/env bash
# The people of the second rest area played headless (so every walk ends where it was recorded
# to) on a slot saved through the real save path by the levels tests (the three story flags, a
# worn weapon, 500 souls and two treasures lying): "Load", an attribute extracted from the first
# treasure, injected into the weapon at the priest, a talent learned at the mage, the soul
# merchant paid and the second treasure extracted; by keyboard, then on a fresh copy by touch.
# usage: rest_area_people_run.sh GAME LEVELS_TESTS KEYS_SCRIPT TOUCH_SCRIPT
set -uo pipefail
game=$1 tests=$2 keys=$3 touch=$4
slot=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$slot" "$data"' EXIT
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
status=0
source "$(dirname "$0")/log_order.sh"
# The tests read their input scripts from the source tree, as under ctest.
cd "$(dirname "$0")/../.." || exit 1
if ! ASHBLADE_REST_PEOPLE_SLOT_OUT="$slot/Datas/SaveData" "$tests" --gtest_filter='RestAreaPeopleTest.ByTouch' >/dev/null; then
  echo "the levels tests did not save the slot"
  exit 1
fi
for run in keys touch; do
  rm -rf "$data" && mkdir -p "$data" && cp -r "$slot/." "$data"
  script=$keys frames=1560
  [[ $run == touch ]] && script=$touch frames=1600
  log=$("$game" --headless --data-dir "$data" --seed 1 --input "$script" --frames $frames 2>&1)
  in_order "by $run" "$log" '-> "Level_1_ResetArea"' \
    "UI_ItemExtract: extracted an attribute of treasure 5101; 1 stored" \
    "UI_ItemExtract: injected extract 0 into treasure 1001 at line 0" \
    "UI_TalentTree: learned talent" "EntityNpc: the soul merchant gave" \
    "UI_ItemExtract: extracted an attribute of treasure 5102; 1 stored"
  none_of "the run by $run wrote to the error channel" "$log" "[error]"
done
exit $status
