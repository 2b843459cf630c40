#!/usr/bin/env bash
# The world actors' passage before the tutorial's exit, played headless from `--scene Level_0` on a
# fresh save folder by one input script (keys or touch): the walk through the lessons, then the floor
# switch opens its door, a fall into the fog hurts and puts the player back on the edge, the two
# needle traps hit once between them, the hidden stretch dims and clears, the guard's death
# opens its door, F (or "Interactive") frees the frozen slime, and the exit leaves for "Level_1".
# The run must end with exit code 0 and write nothing to the error channel.
# usage: tutorial_actors_run.sh GAME DATA_DIR SCRIPT FRAMES
set -uo pipefail
game=$1 data=$2 script=$3 frames=$4
rm -rf "$data"
mkdir -p "$data"
errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
out=$("$game" --headless --data-dir "$data" --scene Level_0 --seed 1 --input "$script" --frames "$frames" 2>"$errfile")
rc=$?
err=$(cat "$errfile")
status=0
if [[ $rc -ne 0 ]]; then echo "expected exit code 0, got $rc"; status=1; fi
if [[ -n "$err" ]]; then echo "$err"; echo "the run wrote to the error channel"; status=1; fi
last=0
for expected in 'Guide: stage 10' \
  'SCA_DoorSwitch: "DoorSwitch" (uid 10650) is on' \
  'SCA_DarkFog: the player fell into the fog and was hurt; back to the last stand' \
  'Traps_Needling: "Needles_1" hit "PlayerChar"' \
  'SCA_HideArea: the player entered "HideArea"' \
  'SCA_HideArea: the player left "HideArea"' \
  'SCA_Door: "GuardDoor_1" opens' \
  'FrozenMonsterEventBox: "Enemy_SlimeTraining(Clone)" is freed' \
  'SceneLoader: "Level_0" -> "Level_1"'; do
  n=$(grep -Fxn -- "$expected" <<<"$out" | head -1 | cut -d: -f1 || true)
  if [[ -z "$n" || "$n" -le "$last" ]]; then
    echo "no line \"$expected\" after line $last"
    status=1
    break
  fi
  last=$n
done
hits=$(grep -c '^Traps_Needling: ' <<<"$out")
if [[ $hits -ne 1 ]]; then echo "the needles hit $hits times in one pass; expected once"; status=1; fi
if [[ $status -ne 0 ]]; then echo "$out"; fi
exit $status
