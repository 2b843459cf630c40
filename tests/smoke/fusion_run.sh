#!/usr/bin/env bash
# The end of a cycle and the fusion bag, played headless (so every walk ends where it was
# recorded to) on slots saved through the real save path by the fusion tests (three worn
# treasures, carried shuriken). On the slot saved in the last rest area: "Load", its exit into
# "Level_Chaos", the walk past the hall's monsters and the open arena to the fusion grail, a step
# to the second worn slot, J held and confirmed, the clear screen and a key that goes on to the
# hub. Then "Load" again, which continues in the hub: the bag grail by the start, the fused
# treasure equipped, back to the shuriken and one dismantled. Last, on the slot saved in the
# treasure demo stage, the bag by touch alone (the stick, "Interactive", a cell and the accept
# button) at the grail there. Besides, on a copy of the rest area's slot, the game quit in
# "Level_Chaos" (the run cut short there) continues from the title in the hub. The scene lines are
# matched by their target, since a continue may name the loading scene, and the clear screen's
# save by its start, since the write ends on its own thread (the bag run's continue shows what it
# wrote). The slots are played in DATA_DIR/run, DATA_DIR/quit and DATA_DIR/touch.
# usage: fusion_run.sh GAME FUSION_TESTS RUN_SCRIPT BAG_SCRIPT TOUCH_SCRIPT DATA_DIR
set -uo pipefail
game=$1 tests=$2 runscript=$3 bagscript=$4 touchscript=$5 datadir=$6
data=$datadir/run
touchdata=$datadir/touch
quitdata=$datadir/quit
rm -rf "$data" "$touchdata" "$quitdata"
mkdir -p "$data" "$touchdata"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
status=0
source "$(dirname "$0")/log_order.sh"
if ! ASHBLADE_CHAOS_SLOT_OUT="$data/Datas/SaveData" ASHBLADE_FUSION_SLOT_OUT="$touchdata/Datas/SaveData" \
  "$tests" --gtest_filter='FusionSlotTest.ASlot*' >/dev/null; then
  echo "the fusion tests did not save the slots"
  exit 1
fi
cp -r "$data" "$quitdata"
log=$("$game" --headless --data-dir "$quitdata" --seed 1 --input "$runscript" --frames 1700 2>&1)
in_order "the quit in Level_Chaos" "$log" 'SceneLoader: "Level_5_ResetArea" -> "Level_Chaos"'
log=$("$game" --headless --data-dir "$quitdata" --seed 1 --input "$(dirname "$runscript")/title_load.txt" --frames 700 2>&1)
in_order "the continue after the quit" "$log" '-> "Level_Chaos_ResetArea"'
log=$("$game" --headless --data-dir "$data" --seed 1 --input "$runscript" --frames 3250 2>&1)
in_order "the cycle" "$log" '-> "Level_5_ResetArea"' 'SceneLoader: "Level_5_ResetArea" -> "Level_Chaos"' \
  "UI_FusionItem: the cycle is cleared" "UI_CanvasClaerGame: the clear screen shows" "---SaveStart---" \
  "UI_CanvasClaerGame: the next cycle starts in Level_Chaos_ResetArea" \
  'SceneLoader: "Level_Chaos" -> "Level_Chaos_ResetArea"'
none_of "the player died on the way to the grail" "$log" "UI_GameOver"
log=$("$game" --headless --data-dir "$data" --seed 1 --input "$bagscript" --frames 1000 2>&1)
in_order "the bag" "$log" '-> "Level_Chaos_ResetArea"' \
  "UI_SelectFusionItem: equipped 3002 for the next runs" "UI_SelectFusionItem: dismantled 2001 for 60 souls"
none_of "the bag run wrote to the error channel" "$log" "[error]"
log=$("$game" --headless --data-dir "$touchdata" --seed 1 --input "$touchscript" --frames 960 2>&1)
in_order "the bag by touch" "$log" '-> "TreasureDemo"' \
  "UI_SelectFusionItem: equipped 2003 for the next runs" "UI_SelectFusionItem: dismantled 2003 for 40 souls"
exit $status
