#!/usr/bin/env bash
# The end of a cycle and the fusion bag, played headless (so every walk ends where it was
# recorded to) on a slot saved through the real save path by the fusion tests (three worn
# treasures, carried shuriken): "Load", the fusion grail, a step to the second worn slot, J held
# and confirmed, the clear screen and a key that goes on to the hub. Then "Load" again, which
# continues in the hub: the bag grail by the start, the fused treasure equipped, back to the
# shuriken and one dismantled. Last, on the slot as the tests saved it, the bag by touch alone
# (the stick, "Interactive", a cell and the accept button). The scene lines are matched by their
# target, since a continue may name the loading scene. OUT_DIR receives nothing now.
# usage: fusion_run.sh GAME FUSION_TESTS RUN_SCRIPT BAG_SCRIPT TOUCH_SCRIPT OUT_DIR
set -uo pipefail
game=$1 tests=$2 runscript=$3 bagscript=$4 touchscript=$5 outdir=$6
data=$(mktemp -d)
touchdata=$(mktemp -d)
trap 'rm -rf "$data" "$touchdata"' EXIT
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
status=0
# in_order WHAT LOG LINE...: each line must appear in LOG, in this order.
in_order() {
  local what=$1 log=$2 last=0 n
  shift 2
  for expected in "$@"; do
    n=$(grep -Fn -- "$expected" <<<"$log" | awk -F: -v l="$last" '$1 > l {print $1; exit}')
    if [[ -z "$n" ]]; then
      echo "$log"
      echo "$what: no line \"$expected\" after line $last"
      status=1
      return
    fi
    last=$n
  done
}
if ! ASHBLADE_FUSION_SLOT_OUT="$data/Datas/SaveData" "$tests" --gtest_filter='FusionSlotTest.*' >/dev/null; then
  echo "the fusion tests did not save the slot"
  exit 1
fi
mkdir -p "$outdir"
cp -r "$data/." "$touchdata"
log=$("$game" --headless --data-dir "$data" --seed 1 --input "$runscript" --frames 1600 2>&1)
in_order "the cycle" "$log" '-> "TreasureDemo"' "UI_FusionItem: the cycle is cleared" \
  "UI_CanvasClaerGame: the clear screen shows" "---SaveEnd---" \
  "UI_CanvasClaerGame: the next cycle starts in Level_Chaos_ResetArea" \
  'SceneLoader: "TreasureDemo" -> "Level_Chaos_ResetArea"'
log=$("$game" --headless --data-dir "$data" --seed 1 --input "$bagscript" --frames 1000 2>&1)
in_order "the bag" "$log" '-> "Level_Chaos_ResetArea"' \
  "UI_SelectFusionItem: equipped 3002 for the next runs" "UI_SelectFusionItem: dismantled 2001 for 60 souls"
if grep -q "\[error\]" <<<"$log"; then
  echo "$log"
  echo "the bag run wrote to the error channel"
  status=1
fi
log=$("$game" --headless --data-dir "$touchdata" --seed 1 --input "$touchscript" --frames 960 2>&1)
in_order "the bag by touch" "$log" '-> "TreasureDemo"' \
  "UI_SelectFusionItem: equipped 2003 for the next runs" "UI_SelectFusionItem: dismantled 2003 for 40 souls"
exit $status
