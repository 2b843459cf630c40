#!/usr/bin/env bash
# A save folder holding nothing but a slot file from an earlier run, as a run stopped between the
# slot's save and the global save's leaves a fresh folder: the start goes to the title, not the
# language page, the slot's summary is rebuilt from the file, and the title's "Load" goes back to
# the saved stage. Headless; each run must end with exit code 0 and write nothing to the error
# channel.
# usage: slot_found.sh GAME LOAD_SCRIPT
set -uo pipefail
game=$1 load=$2
source "$(dirname "$0")/headless_run.sh"
saves="$data/Datas/SaveData"

# The run may end before the save's hand-back writes the global save; the slot file is there.
run --scene TestStage --frames 400
if [[ ! -s "$saves/Save_0.sav" ]]; then echo "earlier run: slot 0 was not saved"; status=1; fi
find "$saves" -mindepth 1 ! -name Save_0.sav -delete
if [[ "$(ls -A "$saves")" != Save_0.sav ]]; then echo "the folder should hold Save_0.sav alone"; status=1; fi
saved=$(date -r "$saves/Save_0.sav" '+%Y/%m/%d %H:%M')

run --input "$load" --frames 500
in_order "later run" "SaveManager: $saves/Save_0.sav has no summary in the global save; its summary is rebuilt from the file ($saved)" \
  'SceneLoader: "SelectLanguage" -> "Login"' 'SceneLoader: "Login" -> "TestStage"'
if grep -Fxq -e 'EN' -e 'CN' <<<"$out"; then echo "later run: the language page was shown"; status=1; fi
exit $status
