#!/usr/bin/env bash
# The title's notes panel played headless by keys on a fresh save folder: "Notes" opens it on the
# version notes, right opens the credits and left the version notes again, a drag scrolls their
# rows, and accept on "Notes" closes it. The run must exit with 0 and log no error.
# usage: title_notes_run.sh GAME SCRIPT DATA_DIR
set -uo pipefail
game=$1 script=$2 data=$3
rm -rf "$data"
mkdir -p "$data"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
status=0
source "$(dirname "$0")/log_order.sh"

log=$("$game" --headless --data-dir "$data" --seed 1 --input "$script" --frames 520 2>&1)
rc=$?
if [[ $rc -ne 0 ]]; then echo "$log"; echo "expected exit code 0, got $rc"; status=1; fi
in_order "the notes" "$log" "UI_TitleNotes: open" "UI_TitleNotes: section 0 open, 7 rows" \
  "UI_TitleNotes: section 1 open, 5 rows" "UI_TitleNotes: section 0 open, 7 rows" \
  "UI_TitleNotes: section 0 scrolled to " "UI_TitleNotes: closed"
none_of "the notes run wrote an error" "$log" "[error]"
exit $status
