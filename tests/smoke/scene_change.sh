#!/usr/bin/env bash
# Scene changes in whole-game runs, headless: F12 in the test stage starts it again through the
# loading bar (the first scene's own change to the title is checked by title_start.sh). Each run must end with exit code
# 0, write nothing to the error channel and log its change.
# usage: scene_change.sh GAME DATA_DIR RELOAD_SCRIPT
set -uo pipefail
game=$1 data=$2 script=$3
errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
status=0
run() {
  local expected=$1
  shift
  local out rc err
  out=$("$game" --headless --data-dir "$data" --seed 1 "$@" 2>"$errfile")
  rc=$?
  err=$(cat "$errfile")
  if [[ $rc -ne 0 ]]; then echo "$*: expected exit code 0, got $rc"; status=1; fi
  if [[ -n "$err" ]]; then echo "$err"; echo "$*: wrote to the error channel"; status=1; fi
  if ! grep -Fxq -- "$expected" <<<"$out"; then echo "$out"; echo "$*: no line: $expected"; status=1; fi
}
run 'SceneLoader: "TestStage" -> "TestStage"' --scene TestStage --input "$script" --frames 200
exit $status
