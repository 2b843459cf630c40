#!/usr/bin/env bash
# Replays pointer and touch input on the UiDemo scene and checks its log: one click per tap, the
# pressed look shown and dropped, a right click told apart, a drag that scrolls the bag without
# clicking the cell it started on; and nothing on the error channel (a missing sprite, say).
# usage: ui_demo_input.sh GAME DATA_DIR SCRIPT
set -euo pipefail
game=$1 data=$2 script=$3
log=$(mktemp) errors=$(mktemp)
trap 'rm -f "$log" "$errors"' EXIT
export ASAN_OPTIONS=detect_leaks=0
"$game" --headless --scene UiDemo --frames 200 --input "$script" --data-dir "$data" >"$log" 2>"$errors"
fail=0
if [ -s "$errors" ]; then
  echo "errors were logged:" >&2
  cat "$errors" >&2
  fail=1
fi
count() { grep -cxF -- "$1" "$log" || true; }
expect() {  # expect COUNT LINE
  local n
  n=$(count "$2")
  if [ "$n" != "$1" ]; then
    echo "expected $1 x \"$2\", saw $n" >&2
    fail=1
  fi
}
expect 1 "UiDemo: click OkButton"
expect 1 "UiDemo: OkButton shows its pressed look"
expect 1 "UiDemo: OkButton shows its normal look"
expect 1 "UiDemo: right click CancelButton"
expect 0 "UiDemo: click CancelButton"
expect 1 "UiDemo: Cell_18 shows its pressed look"
expect 1 "UiDemo: Cell_18 shows its normal look"
expect 0 "UiDemo: click Cell_18 (法力 · Mana)"
expect 1 "UiDemo: drag moved the bag from y=0 to y=200"
expect 1 "UiDemo: click Cell_16 (卷轴 · Scroll)"
expect 1 "UiDemo: float tip ended"
# The pressed look comes before the release shows the normal one again.
pressed=$(grep -nxF "UiDemo: OkButton shows its pressed look" "$log" | cut -d: -f1)
normal=$(grep -nxF "UiDemo: OkButton shows its normal look" "$log" | cut -d: -f1)
if [ -n "$pressed" ] && [ -n "$normal" ] && [ "$pressed" -ge "$normal" ]; then
  echo "the pressed look came after the normal one" >&2
  fail=1
fi
if [ "$fail" != 0 ]; then
  echo "--- log" >&2
  cat "$log" >&2
fi
exit "$fail"
