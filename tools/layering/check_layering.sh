#!/usr/bin/env bash
# Checks the include lines of every C++ file under ROOT against the one-way layering:
#   - engine/ includes nothing of game/, app/, tools/, tests/, bench/ or fuzz/;
#   - only files in an `sdl/` folder, and app/, include SDL;
#   - only engine/physics/ includes Box2D;
#   - engine/core/ includes no other engine module;
#   - engine/app/ (the main loop, on top of every module) is included by no other engine module.
# A quoted include is read relative to the including file when it names a file there or climbs
# with `..`, and from ROOT otherwise, as the compiler would find it.
#   tools/layering/check_layering.sh [ROOT]     default: the repository root
# Prints one line per upward include and exits 1 if there is any.
set -euo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root"

dirs=()
for d in engine game app tools tests bench fuzz; do [ -d "$d" ] && dirs+=("$d"); done
# Test fixtures hold planted faults (this check's own among them), so they are not part of the tree.
mapfile -t files < <(find "${dirs[@]}" -path tests/fixtures -prune -o -type f \
  \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' -o -name '*.inl' \) -print | sort)

faults=0
includes=0
fault() {
  echo "$1:$2: includes $3: $4"
  faults=$((faults + 1))
}

for file in "${files[@]}"; do
  dir="$(dirname "$file")"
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
          *) fault "$file" "$line" "$inc" "only sdl/ folders and app/ include SDL" ;;
        esac
        ;;
      box2d/*)
        case "$file" in
          engine/physics/*) ;;
          *) fault "$file" "$line" "$inc" "only engine/physics includes Box2D" ;;
        esac
        ;;
    esac

    case "$file" in
      engine/core/*)
        case "$inc" in
          engine/core/*) ;;
          engine/*) fault "$file" "$line" "$inc" "engine/core includes no other engine module" ;;
        esac
        ;;
      engine/app/*) ;;
      engine/*)
        case "$inc" in
          engine/app/*) fault "$file" "$line" "$inc" "only engine/app includes engine/app" ;;
        esac
        ;;
    esac
    case "$file" in
      engine/*)
        case "$inc" in
          game/* | app/* | tools/* | tests/* | bench/* | fuzz/* | ../*)
            fault "$file" "$line" "$inc" "engine/ never includes ${inc%%/*}/"
            ;;
        esac
        ;;
    esac
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done

if [ "$faults" -ne 0 ]; then
  echo "layering: $faults upward include(s); the rules are in engine/README.md"
  exit 1
fi
echo "layering: ${#files[@]} files, $includes includes, none upward"
