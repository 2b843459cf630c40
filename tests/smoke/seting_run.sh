#!/usr/bin/env bash
# The settings window played headless. On a fresh folder the title's settings turn the music to
# 0, switch to full screen and rebind "jump" to U; in the tutorial U then jumps past the jump
# lesson. A second run on the same folder shows the same settings when they close, and U still
# jumps. From a battle stage's pause window "Option" opens the settings, one cancel closes only
# them, and "Quit" with no enemy near saves the slot and ends the game. A resolution changed on
# the title asks to restart and the prompt quits; a window opened later under Xvfb without
# --width or --height takes that resolution, cut to the display (logged). Each headless run must
# end with exit code 0 and write nothing to the error channel.
# usage: seting_run.sh GAME FIXTURES_DIR
set -uo pipefail
game=$1 fixtures=$2
source "$(dirname "$0")/headless_run.sh"
saved='UI_Seting: closed; music 0.00, effects 0.50, 1600x900 full screen'

run --input "$fixtures/seting_run.txt" --frames 1400
in_order "settings run" 'UI_Seting: "jump" is bound to U' "$saved" 'SceneLoader: "Login" -> "Level_0"' 'Guide: stage 4'

run --input "$fixtures/seting_later.txt" --frames 1100
in_order "later run" "$saved" 'SceneLoader: "Login" -> "Level_0"' 'Guide: stage 4'

rm -rf "$data"/*
run --scene Level_1 --input "$fixtures/seting_battle.txt" --frames 700
in_order "battle run" 'UI_Seting: closed; music 0.50, effects 0.50, 1600x900 windowed' '---SaveStart---' 'Quit'
if [[ ! -s "$data/Datas/SaveData/Save_0.sav" ]]; then echo "battle run: slot 0 was not saved"; status=1; fi

rm -rf "$data"/*
run --input "$fixtures/seting_resolution.txt" --frames 600
in_order "resolution run" 'Quit'
if grep -Fq 'UI_Seting: closed' <<<"$out"; then echo "resolution run: closed without the restart prompt"; status=1; fi

# A window opened without --width or --height takes the saved 1920x1080, cut to the display.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
out=$(xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$data" --seed 1 --frames 30 2>"$errfile")
rc=$?
if [[ $rc -ne 0 ]]; then echo "$(cat "$errfile")"; echo "window run: expected exit code 0, got $rc"; status=1; fi
in_order "window run" 'screen: 1920x1080 does not fit the display 1280x720; the window is 1280x720'
exit $status
