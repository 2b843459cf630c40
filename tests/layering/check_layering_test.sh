#!/usr/bin/env bash
# Runs the layering tools on the trees under tests/fixtures/layering; each run must end with the
# exit status given and print exactly the expected file (no allowed include reported, no planted
# fault missed).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tools="$here/../../tools/layering"
fixtures="$here/../fixtures/layering"

# tree   status  expected output                      tool and options (the tree's root goes last)
cases=(
  "planted 1      planted/check_layering.expected      check_layering.sh"
  "clean   0      clean/check_layering.expected        check_layering.sh"
  "clean   0      clean/tools/layering/game_pairs.txt  check_layering.sh --print-game-pairs"
  "circle  1      circle/game_includes.expected        game_includes.py"
  "clean   0      clean/game_includes.expected         game_includes.py"
)

failed=0
for entry in "${cases[@]}"; do
  read -r tree want expected tool options <<<"$entry"
  case "$tool" in
    *.py) run=("${PYTHON3:-python3}" "$tools/$tool") ;;
    *) run=(bash "$tools/$tool") ;;
  esac
  # shellcheck disable=SC2086 # the options are words
  output="$("${run[@]}" $options "$fixtures/$tree")"
  status=$?
  label="$tool${options:+ $options} on $tree"
  if [ "$status" -ne "$want" ]; then
    echo "FAIL: $label exited $status, expected $want"
    failed=1
  fi
  if ! diff -u "$fixtures/$expected" - <<<"$output"; then
    echo "FAIL: $label printed other than $expected"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "the layering tools print what is expected on all ${#cases[@]} fixture runs"
exit "$failed"
