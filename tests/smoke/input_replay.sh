#!/usr/bin/env bash
# Replays an input script headless in a scene: the run must end with exit code 0 and write
# nothing to the error channel.
# usage: input_replay.sh GAME DATA_DIR SCENE SCRIPT FRAMES [SEED]
set -uo pipefail
game=$1 data=$2 scene=$3 script=$4 frames=$5 seed=${6:-1}
err=$("$game" --headless --data-dir "$data" --seed "$seed" --scene "$scene" --input "$script" --frames "$frames" 2>&1 >/dev/null)
rc=$?
if [[ $rc -ne 0 ]]; then echo "$err"; echo "expected exit code 0, got $rc"; exit 1; fi
if [[ -n "$err" ]]; then echo "$err"; echo "the replay wrote to the error channel"; exit 1; fi
