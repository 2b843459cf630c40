#!/usr/bin/env bash
# The game from its first start, headless, on a fresh save folder: the language page takes
# English, the studio logo passes, a key opens the title's menu and "Start" opens the tutorial;
# the log names the scenes in that order and the global save is written. A second run on the same
# folder goes from the first scene straight to the title, without the language page. Each run
# must end with exit code 0 and write nothing to the error channel.
# usage: title_start.sh GAME SCRIPT
set -uo pipefail
game=$1 script=$2
data=$(mktemp -d)
errfile=$(mktemp)
trap 'rm -rf "$data" "$errfile"' EXIT
status=0
run() {
  local rc err
  out=$("$game" --headless --data-dir "$data" --seed 1 "$@" 2>"$errfile")
  rc=$?
  err=$(cat "$errfile")
  if [[ $rc -ne 0 ]]; then echo "$*: expected exit code 0, got $rc"; status=1; fi
  if [[ -n "$err" ]]; then echo "$err"; echo "$*: wrote to the error channel"; status=1; fi
}
# The line number of the first line that is exactly $1, or 0.
line_of() { grep -Fxn -- "$1" <<<"$out" | head -1 | cut -d: -f1 || true; }

run --input "$script" --frames 560
last=0
for expected in 'EN' 'SceneLoader: "SelectLanguage" -> "Login"' 'SceneLoader: "Login" -> "Level_0"'; do
  n=$(line_of "$expected")
  if [[ -z "$n" || "$n" -le "$last" ]]; then
    echo "$out"
    echo "first run: no line \"$expected\" after line $last"
    status=1
    break
  fi
  last=$n
done
if [[ ! -s "$data/Datas/SaveData/SystemSave.data" ]]; then echo "first run: no global save written"; status=1; fi

run --frames 60
if [[ -z "$(line_of 'SceneLoader: "SelectLanguage" -> "Login"')" ]]; then
  echo "$out"
  echo "second run: the first scene did not go on to the title"
  status=1
fi
if [[ -n "$(line_of 'EN')" ]]; then echo "second run: the language page was shown again"; status=1; fi
exit $status
