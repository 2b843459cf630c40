#!/usr/bin/env bash
# Replays an input script headless in the test stage and checks its trace: the run must end
# with exit code 0, write nothing to the error channel, and print a "trace:" line matching each
# PATTERN (an extended regular expression); a PATTERN starting with "!" must match none.
# usage: trace_replay.sh GAME DATA_DIR SCRIPT FRAMES PATTERN...
set -uo pipefail
game=$1 data=$2 script=$3 frames=$4
shift 4
errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
out=$("$game" --headless --data-dir "$data" --seed 1 --scene TestStage --input "$script" --frames "$frames" 2>"$errfile")
rc=$?
err=$(cat "$errfile")
if [[ $rc -ne 0 ]]; then echo "$err"; echo "expected exit code 0, got $rc"; exit 1; fi
if [[ -n "$err" ]]; then echo "$err"; echo "the replay wrote to the error channel"; exit 1; fi
trace=$(grep '^trace: ' <<<"$out")
status=0
for pattern in "$@"; do
  if [[ $pattern == !* ]]; then
    if grep -Eq -- "${pattern:1}" <<<"$trace"; then echo "unexpected trace line for: ${pattern:1}"; status=1; fi
  elif ! grep -Eq -- "$pattern" <<<"$trace"; then
    echo "no trace line for: $pattern"
    status=1
  fi
done
if [[ $status -ne 0 ]]; then echo "$trace"; fi
exit $status
