#!/usr/bin/env bash
# The end of a run by death, headless in the test stage (weapon and ninjutsu worn in slots 0 and
# 2), on a fresh save folder. By keyboard: the game-over screen opens at time scale 0.4, which is
# back to 1 within its 2 s; the slot is saved once; the kept souls are shown; then the revival
# choice opens, where keys pressed during its lock do nothing, E selects slot 2, K asks and J
# confirms; the next run starts in "Level_1" with the ninjutsu worn and marked; a second death
# there goes straight to a new "Level_1". By touch: taps on slot 2 and on the confirm button,
# both during the lock, carry the ninjutsu the same way. Each run must end with exit code 0 and
# write nothing to the error channel.
# usage: game_over_run.sh GAME KEYS_SCRIPT TOUCH_SCRIPT
set -uo pipefail
game=$1 keys=$2 touch=$3
source "$(dirname "$0")/headless_run.sh"

opened='UI_GameOver: 5 souls held, 2 spilled, "你保留了2个灵魂" shown; time scale 0.4'
carried=('UI_GameOver: the run ends; the next one starts in "Level_1"'
  'UI_RelifeItemSelect: treasure 3001 of slot 2 is carried into the next run'
  'BattleManager: the revival treasure 3001 is worn in slot 2, kept through a revival'
  'SceneLoader: "TestStage" -> "Level_1"')
# count WHAT PATTERN N: the last run's log has N lines matching PATTERN.
count() {
  local n
  n=$(grep -cE -- "$2" <<<"$out" || true)
  if [[ "$n" -ne "$3" ]]; then echo "$1: $n lines like \"$2\", expected $3"; status=1; fi
}

run --scene TestStage --input "$keys" --frames 6100
in_order "keys" "$opened" 'UI_GameOver: the revival choice opens' 'UI_RelifeItemSelect: slot 2 selected' \
  'UI_RelifeItemSelect: asks to start over carrying slot 2' "${carried[@]}" \
  'UI_GameOver: 2 souls held, 1 spilled, "你保留了1个灵魂" shown; time scale 0.4' 'SceneLoader: "Level_1" -> "Level_1"'
# in_order finds a line's first showing: the second end of a run is counted instead.
count "keys" '^UI_GameOver: the run ends; the next one starts in "Level_1"$' 2
count "keys" '^UI_GameOver: time scale 1 after (0\.[0-9]+|1\.[0-9]+) s$' 2
count "keys" '^UI_GameOver: the revival choice opens$' 1
count "keys" '^UI_RelifeItemSelect: slot [0-9] selected$' 1
# The game-over save is the only one between the death and the next run.
between=$(sed -n "/^UI_GameOver: 5 souls held/,/^SceneLoader: \"TestStage\" -> \"Level_1\"/p" <<<"$out")
saves=$(grep -c '^---SaveEnd---$' <<<"$between" || true)
if [[ "$saves" -ne 1 ]]; then echo "$between"; echo "keys: $saves saves at the game over, expected 1"; status=1; fi

run --scene TestStage --input "$touch" --frames 3500
in_order "touch" "$opened" 'UI_GameOver: the revival choice opens' 'UI_RelifeItemSelect: slot 2 selected' \
  "${carried[@]}"
exit $status
