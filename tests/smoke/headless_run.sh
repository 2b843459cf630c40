# Shared by the smoke scripts that play the game headless on one fresh save folder: source it
# after setting `game`. `run ARGS...` plays with a fixed seed and keeps the log in `out`; a
# non-zero exit or anything on the error channel fails the script (`status`).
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
# in_order WHAT LINE...: each line must appear in the last run's log, in this order.
in_order() {
  local what=$1 last=0 n
  shift
  for expected in "$@"; do
    n=$(grep -Fxn -- "$expected" <<<"$out" | head -1 | cut -d: -f1 || true)
    if [[ -z "$n" || "$n" -le "$last" ]]; then
      echo "$out"
      echo "$what: no line \"$expected\" after line $last"
      status=1
      return
    fi
    last=$n
  done
}
