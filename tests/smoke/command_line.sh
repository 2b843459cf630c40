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
expect 2 "--frames is given more than once" --headless --frames 5 --frames 7 --data-dir "$data"
# A data folder that cannot be made or written stops the run before its first frame.
touch "$folder/file"
expect 1 "the data folder $folder/file/saves cannot be made" --headless --frames 1 --data-dir "$folder/file/saves"
HOME="$folder/file" XDG_DATA_HOME="" expect 1 "the data folder $folder/file/.local/share/ashblade" --headless --frames 1
if [[ $(id -u) -ne 0 ]]; then  # permission bits do not stop root
  mkdir "$folder/locked" && chmod 555 "$folder/locked"
  expect 1 "the data folder $folder/locked cannot be written" --headless --frames 1 --data-dir "$folder/locked"
fi

# expect_clean CODE TEXT MAX ARGS...: as expect, and the output is at most MAX bytes of valid
# UTF-8 with no control bytes but newlines, so nothing from the input reaches the terminal raw.
expect_clean() {
  local code=$1 text=$2 max=$3
  shift 3
  local out=$folder/out rc
  "$game" "$@" >"$out" 2>&1
  rc=$?
  local controls size
  controls=$(LC_ALL=C tr -d '\n\040-\176\200-\377' <"$out" | wc -c)
  size=$(wc -c <"$out")
  if [[ $rc -ne $code || $(<"$out") != *"$text"* || $controls -ne 0 || $size -gt $max ]] ||
    ! iconv -f UTF-8 -t UTF-8 "$out" >/dev/null 2>&1; then
    echo "ashblade $*: expected exit $code, \"$text\" and at most $max clean bytes, got exit $rc," \
      "$size bytes, $controls control bytes:"
    od -c "$out" | head -20
    failed=1
  fi
}
printf '@0 down \033]0;retitled\007\n' >"$folder/title.txt"
expect_clean 2 '"@0 down \x1b]0;retitled\x07"' 400 --headless --frames 1 --data-dir "$data" --input "$folder/title.txt"
# Every byte but the newline, twice over: one long line of binary.
for _ in 1 2; do
  for i in $(seq 0 255); do
    printf -v hex %02x "$i"
    [[ $i -eq 10 ]] || printf "\\x$hex"
  done
done >"$folder/binary"
expect_clean 2 'bad time: "\x00\x01\x02' 400 --headless --frames 1 --data-dir "$data" --input "$folder/binary"

expect 0 "" --headless --frames 1 --data-dir "$data" --scene TestStage
exit $failed
