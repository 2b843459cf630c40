#!/usr/bin/env bash
# The game from its first start, headless, on a fresh save folder: the language page takes
# English, the studio logo passes, a key opens the title's menu and "Start" opens the tutorial;
# the log names the scenes in that order and the global save is written. A second run on the same
# folder goes from the first scene straight to the title, without the language page. Each run
# must end with exit code 0 and write nothing to the error channel.
# usage: title_start.sh GAME SCRIPT
set -uo pipefail
game=$1 script=$2
source "$(dirname "$0")/headless_run.sh"

run --input "$script" --frames 560
in_order "first run" 'EN' 'SceneLoader: "SelectLanguage" -> "Login"' 'SceneLoader: "Login" -> "Level_0"'
if [[ ! -s "$data/Datas/SaveData/SystemSave.data" ]]; then echo "first run: no global save written"; status=1; fi

run --frames 60
in_order "second run" 'SceneLoader: "SelectLanguage" -> "Login"'
if grep -Fxq 'EN' <<<"$out"; then echo "second run: the language page was shown again"; status=1; fi
exit $status
