# Shared by the smoke scripts that check several logs: source it, then
# `in_order WHAT LOG LINE...` fails the script (`status`) unless each line appears in LOG (as a
# part of a line), in this order, and `none_of WHAT LOG TEXT` fails it when TEXT appears.
in_order() {
  local what=$1 log=$2 last=0 n
  shift 2
  for expected in "$@"; do
    n=$(grep -Fn -- "$expected" <<<"$log" | awk -F: -v l="$last" '$1 > l {print $1; exit}')
    if [[ -z "$n" ]]; then
      echo "$log"
      echo "$what: no line \"$expected\" after line $last"
      status=1
      return
    fi
    last=$n
  done
}
none_of() {
  if grep -qF -- "$3" <<<"$2"; then
    echo "$2"
    echo "$1"
    status=1
  fi
}
