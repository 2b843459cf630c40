#!/usr/bin/env bash
# The endless stage played headless by keyboard from `--scene Level_EndlessLoop` on a fresh save
# folder: layer 1 and its wave come in, the wave's three monsters go down one by one, the layer is
# cleared (its chest and exit open), and the exit leads to layer 2 and its wave. The player must
# not die on the way; the run must end with exit code 0 and write nothing to the error channel.
# usage: endless_run.sh GAME SCRIPT DATA_DIR
set -uo pipefail
game=$1 script=$2 data=$3
rm -rf "$data"
mkdir -p "$data"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
status=0
source "$(dirname "$0")/log_order.sh"
errfile=$data/stderr.txt
log=$("$game" --headless --scene Level_EndlessLoop --data-dir "$data" --seed 1 --input "$script" --frames 1900 2>"$errfile")
rc=$?
if [[ $rc -ne 0 ]]; then echo "expected exit code 0, got $rc"; status=1; fi
if [[ -s "$errfile" ]]; then cat "$errfile"; echo "the run wrote to the error channel"; status=1; fi
in_order "the first layer" "$log" "BattleManager: endless layer 1 (" "BattleManager: endless layer 1 wave 1/1: monsters " \
  " is down, 2 left" " is down, 1 left" " is down, 0 left" \
  "BattleManager: endless layer 1 is cleared: the chest and the exit are open" \
  "BattleManager: endless layer 2 (" "BattleManager: endless layer 2 wave 1/1: monsters "
none_of "the player died in the endless stage" "$log" "UI_GameOver"
exit $status
