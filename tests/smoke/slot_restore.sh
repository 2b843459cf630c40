#!/usr/bin/env bash
# A slot whose file is cut in half falls back to its previous save. Headless, on a fresh save
# folder: "Level_1" saves slot 0, then the test stage saves it again, which keeps the first save
# as the previous copy; the file is cut in half, and a later start with the title's "Load" goes
# back to "Level_1". The log says the file was restored, and the cut file is kept as ".bad".
# The first two runs must write nothing to the error channel; the last one only the restore.
# usage: slot_restore.sh GAME LOAD_SCRIPT
set -uo pipefail
game=$1 load=$2
source "$(dirname "$0")/headless_run.sh"
saves="$data/Datas/SaveData"

run --scene Level_1 --frames 400
if [[ ! -s "$saves/Save_0.sav" ]]; then echo "first run: slot 0 was not saved"; status=1; fi
run --scene TestStage --frames 400
if [[ ! -s "$saves/Save_0.sav.prev" ]]; then echo "second run: no previous copy of slot 0 kept"; status=1; fi

size=$(stat -c %s "$saves/Save_0.sav")
head -c $((size / 2)) "$saves/Save_0.sav" >"$data/cut.sav"
cp "$data/cut.sav" "$saves/Save_0.sav"
previous=$(date -r "$saves/Save_0.sav.prev" '+%Y/%m/%d %H:%M')

out=$("$game" --headless --data-dir "$data" --seed 1 --input "$load" --frames 500 2>"$errfile")
rc=$?
err=$(cat "$errfile")
if [[ $rc -ne 0 ]]; then echo "cut slot: expected exit code 0, got $rc"; status=1; fi
in_order "cut slot" "SaveManager: $saves/Save_0.sav was restored from its previous copy; its summary is rebuilt from the file ($previous)" \
  'SceneLoader: "SelectLanguage" -> "Login"' 'SceneLoader: "Login" -> "Level_1"'
if ! grep -q "^\[error\] SaveManager: $saves/Save_0.sav is damaged (.*); restored from the previous save $saves/Save_0.sav.prev of " <<<"$err" ||
  [[ $(grep -c . <<<"$err") -ne 1 ]]; then
  echo "$err"
  echo "cut slot: the error channel should hold the restore alone"
  status=1
fi
if ! cmp -s "$data/cut.sav" "$saves/Save_0.sav.bad"; then echo "cut slot: the cut file was not kept as Save_0.sav.bad"; status=1; fi
exit $status
