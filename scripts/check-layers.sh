#!/usr/bin/env bash
# Fails when the engine (src/platform/) includes anything of the game. The build
# already refuses "race/..." from the engine (its include root holds only
# platform/); this catches what an include root cannot: relative paths that climb
# out ("../../race/x.h"), and angle-bracket spellings of game folders.
# Allowed in src/platform/: "platform/...", a file of the same folder by bare
# name, and any <system> header that is not a game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
game_dirs="$(find src -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | sort)"
status=0
while IFS= read -r -d '' file; do
  dir="$(dirname "$file")"
  while IFS= read -r line; do
    n="${line%%:*}"
    text="${line#*:}"
    if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      path="${BASH_REMATCH[1]}"
      if [[ "$path" == platform/* && "$path" != *..* ]]; then continue; fi
      if [[ "$path" != */* && -f "$dir/$path" ]]; then continue; fi
      echo "$file:$n: the engine includes \"$path\" (only \"platform/...\" or a file of the same folder)" >&2
      status=1
    elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>/]+)/ ]]; then
      top="${BASH_REMATCH[1]}"
      if grep -qxF "$top" <<<"$game_dirs"; then
        echo "$file:$n: the engine includes the game folder <$top/...>" >&2
        status=1
      fi
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find src/platform -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \) -print0)

# The game's folders include one another one way only: no circle between two
# folders (race/ and cars/, say). Each folder's includes of another make an edge;
# tsort finds any loop.
edges="$(
  for dir in $game_dirs; do
    grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "src/$dir" 2>/dev/null |
      sed -E 's/.*"([a-z_]+)\/$/\1/' | sort -u | while read -r to; do
        if [ "$to" != "$dir" ] && grep -qxF "$to" <<<"$game_dirs"; then echo "$dir $to"; fi
      done
  done
)"
loop=""
if [ -n "$edges" ]; then loop="$(tsort <<<"$edges" 2>&1 >/dev/null || true)"; fi
if [ -n "$loop" ]; then
  echo "check-layers: the game's folders include one another in a circle through:" >&2
  grep -v 'input contains a loop' <<<"$loop" | sed 's/^tsort: /  /; s/^/  /' >&2
  status=1
fi
if [ "$status" = 0 ]; then echo "check-layers: the engine includes only itself; the game's folders run one way"; fi
exit "$status"
