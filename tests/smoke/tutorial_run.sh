#!/usr/bin/env bash
# The game played from its first start, headless, on a fresh save folder: the language page,
# the title, "Start", the tutorial walked through every lesson and the world actors' passage to
# its exit, the first generated stage, where the slot is saved, run through to its end room, where
# the boss arena's trigger starts the rogue's entrance (the walk ends there: the bars shut the exit
# until the rogue is dead). The log names the scenes and the guide's stages in order. A second run
# on the same folder skips the language page (the global save holds the language) and "Load"
# continues the slot (the global save holds the slot's summary) in "Level_1". Each run must end with exit code 0 and write nothing to the
# error channel.
# usage: tutorial_run.sh GAME WALK_SCRIPT LOAD_SCRIPT
set -uo pipefail
game=$1 walk=$2 load=$3
source "$(dirname "$0")/headless_run.sh"

run --input "$walk" --frames 5750
in_order "tutorial run" 'EN' 'SceneLoader: "SelectLanguage" -> "Login"' 'SceneLoader: "Login" -> "Level_0"' \
  'Guide: stage 2' 'Guide: stage 4' 'Guide: stage 6' 'Guide: stage 8' 'Guide: stage 9' 'Guide: stage 10' \
  'SCA_DoorSwitch: "DoorSwitch" (uid 10650) is on' 'SCA_Door: "GuardDoor_1" opens' \
  'FrozenMonsterEventBox: "Enemy_SlimeTraining(Clone)" is freed' \
  'SceneLoader: "Level_0" -> "Level_1"' 'Event_StoryTrige: "FAST_BOSS_1" runs'
# The slot is written on the writer thread, so its end may come before or after the arena's
# trigger, as the disk allows.
in_order "tutorial save" 'SceneLoader: "Level_0" -> "Level_1"' '---SaveEnd---'
if [[ ! -s "$data/Datas/SaveData/Save_0.sav" ]]; then echo "tutorial run: slot 0 was not saved"; status=1; fi

run --input "$load" --frames 500
in_order "later run" 'SceneLoader: "SelectLanguage" -> "Login"' 'SceneLoader: "Login" -> "Level_1"'
if grep -Fxq 'EN' <<<"$out"; then echo "later run: the language page was shown again"; status=1; fi
exit $status
