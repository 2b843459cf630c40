#!/usr/bin/env bash
# The game's exit code and message for command lines it takes or refuses before the first frame.
# usage: command_line.sh GAME DATA_DIR
set -uo pipefail
game=$1 data=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failed=0
# expect CODE TEXT ARGS...: the run exits with CODE and prints TEXT (on stdout or stderr).
expect() {
  local code=$1 text=$2
  shift 2
  local out rc
  out=$("$game" "$@" 2>&1)
  rc=$?
  if [[ $rc -ne $code || $out != *"$text"* ]]; then
    echo "ashblade $*: expected exit $code and \"$text\", got exit $rc:"
    echo "$out"
    failed=1
  fi
}
expect 0 "usage: ashblade" --help
expect 0 "  --verbose" --frames nope -h
expect 2 "unknown option --bogus" --bogus
expect 2 "the scenes are: " --headless --frames 1 --data-dir "$data" --scene Nowhere
expect 2 "cannot go with --headless" --headless --frames 1 --data-dir "$data" --screenshot "$data/shot.png"
expect 2 "is a folder" --headless --frames 1 --data-dir "$data" --input "$folder"
expect 2 "--width needs 160 to 16384 pixels" --headless --frames 1 --data-dir "$data" --width 0
expect 2 "--data-dir needs a value, not an empty one" --headless --frames 1 --data-dir ""
expect 0 "" --headless --frames 1 --data-dir "$data" --scene TestStage
exit $failed
