#!/usr/bin/env bash
# Runs the layering check on tests/fixtures/layering: it must fail and report exactly the planted
# upward includes listed in expected.txt (no allowed include reported, none planted missed).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fixture="$here/../fixtures/layering"
output="$(bash "$here/../../tools/layering/check_layering.sh" "$fixture")"
status=$?
if [ "$status" -ne 1 ]; then
  echo "$output"
  echo "FAIL: the check exited $status on the fixture, expected 1"
  exit 1
fi
if ! diff -u "$fixture/expected.txt" <(grep -v '^layering:' <<<"$output"); then
  echo "FAIL: the check's report differs from expected.txt"
  exit 1
fi
echo "the check reports exactly the $(wc -l <"$fixture/expected.txt") planted upward includes"
