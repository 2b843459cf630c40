#!/usr/bin/env bash
# Checks the include lines of every C++ file under ROOT against the one-way layering.
# engine/ (rules in engine/README.md):
#   - engine/ includes nothing of game/, app/, tools/, tests/, bench/ or fuzz/;
#   - only files in an `sdl/` folder, and app/, include SDL;
#   - only engine/physics/ includes Box2D;
#   - engine/core/ includes no other engine module;
#   - engine/app/ (the main loop, on top of every module) is included by no other engine module.
# game/ (rules in game/README.md), a folder being the first path element below game/:
#   - framework/ includes no other game folder but config/, and config/ no other game folder;
#   - only game/wiring/, app/, tests/, bench/ and fuzz/ include game/wiring/;
#   - only game/save/, game/wiring/, app/, tests/, bench/ and fuzz/ include game/save/;
#   - any other include from one game folder into another is a pair on the list
#     ROOT/tools/layering/game_pairs.txt (`from -> to`, a comment after `#`), except includes
#     into framework/ or config/ and out of wiring/, which need no line. A listed pair that no
#     include uses is a fault too, so the list stays true.
# A quoted include is read relative to the including file when it names a file there or climbs
# with `..`, and from ROOT otherwise, as the compiler would find it.
#   tools/layering/check_layering.sh [--print-game-pairs] [ROOT]     default: the repository root
# Prints one line per fault and exits 1 if there is any. --print-game-pairs checks nothing and
# prints the pairs the tree uses now, as the list, so it can be written again after a move:
#   tools/layering/check_layering.sh --print-game-pairs > tools/layering/game_pairs.txt
set -euo pipefail
export LC_ALL=C # one sort order wherever it runs
print_pairs=""
if [ "${1:-}" = --print-game-pairs ]; then
  print_pairs=yes
  shift
fi
root="${1:-$(dirname "$0")/../..}"
cd "$root"
list=tools/layering/game_pairs.txt

dirs=()
for d in engine game app tools tests bench fuzz; do [ -d "$d" ] && dirs+=("$d"); done
# Test fixtures hold planted faults (this check's own among them), so they are not part of the tree.
mapfile -t files < <(find "${dirs[@]}" -path tests/fixtures -prune -o -type f \
  \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' -o -name '*.inl' \) -print | sort)

faults=0
game_faults=0
includes=0
fault() {
  [ -n "$print_pairs" ] || echo "$1:$2: $3: $4"
  faults=$((faults + 1))
}
game_fault() {
  fault "$@"
  game_faults=$((game_faults + 1))
}

# The game folder of a path in $folder, empty outside game/'s folders.
folder_of() {
  case "$1" in
    game/*/*)
      folder="${1#game/}"
      folder="${folder%%/*}"
      ;;
    *) folder="" ;;
  esac
}

# Outside game/, the places above all of it, which may include game/wiring and game/save.
on_top='^(app|tests|bench|fuzz)/'

# The allowed pairs, each with its line in the list.
declare -A listed=() used=()
lines=()
[ -f "$list" ] && mapfile -t lines <"$list"
for n in "${!lines[@]}"; do
  text="${lines[$n]%%#*}"
  [[ "$text" =~ ^[[:space:]]*$ ]] && continue
  if ! [[ "$text" =~ ^[[:space:]]*([[:alnum:]_]+)[[:space:]]*-\>[[:space:]]*([[:alnum:]_]+)[[:space:]]*$ ]]; then
    game_fault "$list" "$((n + 1))" "reads \"$text\"" "not a \`from -> to\` pair"
    continue
  fi
  pair="${BASH_REMATCH[1]} -> ${BASH_REMATCH[2]}"
  if [ -n "${listed["$pair"]:-}" ]; then
    game_fault "$list" "$((n + 1))" "lists $pair" "listed twice"
  else
    listed["$pair"]=$((n + 1))
  fi
done

for file in "${files[@]}"; do
  dir="$(dirname "$file")"
  folder_of "$file"
  from="$folder"
  while IFS=: read -r line text; do
    [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    includes=$((includes + 1))
    inc="${BASH_REMATCH[2]}"
    if [ "${BASH_REMATCH[1]}" = '"' ] && { [ -f "$dir/$inc" ] || [[ "$inc" == *..* ]]; }; then
      inc="$(realpath -m --relative-to=. "$dir/$inc")"
    fi

    case "$inc" in
      SDL.h | SDL_*.h | SDL2/*)
        case "$file" in
          */sdl/* | app/*) ;;
          *) fault "$file" "$line" "includes $inc" "only sdl/ folders and app/ include SDL" ;;
        esac
        ;;
      box2d/*)
        case "$file" in
          engine/physics/*) ;;
          *) fault "$file" "$line" "includes $inc" "only engine/physics includes Box2D" ;;
        esac
        ;;
    esac

    case "$file" in
      engine/core/*)
        case "$inc" in
          engine/core/*) ;;
          engine/*) fault "$file" "$line" "includes $inc" "engine/core includes no other engine module" ;;
        esac
        ;;
      engine/app/*) ;;
      engine/*)
        case "$inc" in
          engine/app/*) fault "$file" "$line" "includes $inc" "only engine/app includes engine/app" ;;
        esac
        ;;
    esac
    case "$file" in
      engine/*)
        case "$inc" in
          game/* | app/* | tools/* | tests/* | bench/* | fuzz/* | ../*)
            fault "$file" "$line" "includes $inc" "engine/ never includes ${inc%%/*}/"
            ;;
        esac
        # The rule above already covers engine/ into game/.
        continue
        ;;
    esac

    folder_of "$inc"
    to="$folder"
    if [ -z "$to" ] || [ "$to" = "$from" ]; then continue; fi
    if [ "$from" = framework ] && [ "$to" != config ]; then
      game_fault "$file" "$line" "includes $inc" "game/framework includes no other game folder but game/config"
    elif [ "$from" = config ]; then
      game_fault "$file" "$line" "includes $inc" "game/config includes no other game folder"
    elif [ "$to" = wiring ] && [[ ! "$file" =~ $on_top ]]; then
      game_fault "$file" "$line" "includes $inc" "only game/wiring, app/, tests/, bench/ and fuzz/ include game/wiring"
    elif [ "$to" = save ] && [ "$from" != wiring ] && [[ ! "$file" =~ $on_top ]]; then
      game_fault "$file" "$line" "includes $inc" "only game/save, game/wiring, app/, tests/, bench/ and fuzz/ include game/save"
    elif [ -n "$from" ] && [ "$from" != wiring ] && [ "$to" != framework ] && [ "$to" != config ]; then
      pair="$from -> $to"
      used["$pair"]=$((${used["$pair"]:-0} + 1))
      [ -n "${listed["$pair"]:-}" ] ||
        game_fault "$file" "$line" "includes $inc" "$pair is not a pair on $list"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done

if [ -n "$print_pairs" ]; then
  echo "# The pairs of game/ folders whose includes are allowed, \`from -> to\`, read by check_layering.sh."
  echo "# Includes into framework/ or config/ and out of wiring/ need no line. After a move, write it again:"
  echo "#   tools/layering/check_layering.sh --print-game-pairs > $list"
  for pair in "${!used[@]}"; do
    echo "$pair  # ${used[$pair]} include(s)"
  done | sort
  exit 0
fi

# Listed pairs that no include uses, in the list's order.
mapfile -t unused < <(for pair in "${!listed[@]}"; do
  [ -n "${used["$pair"]:-}" ] || echo "${listed[$pair]}:$pair"
done | sort -n)
for entry in "${unused[@]}"; do
  game_fault "$list" "${entry%%:*}" "lists ${entry#*:}" "no include between these folders uses it"
done

if [ "$faults" -ne 0 ]; then
  homes=()
  [ "$faults" -eq "$game_faults" ] || homes+=(engine/README.md)
  [ "$game_faults" -eq 0 ] || homes+=(game/README.md)
  echo "layering: $faults fault(s); the rules are in ${homes[0]}${homes[1]:+ and ${homes[1]}}"
  exit 1
fi
echo "layering: ${#files[@]} files, $includes includes, none upward, ${#listed[@]} game folder pairs listed"
