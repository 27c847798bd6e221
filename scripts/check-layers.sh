#!/usr/bin/env bash
# Fails when an include in src/ points up the floors of the house, or sideways between two
# areas of one floor (a ui/ folder is its own library, a floor above its area).
set -euo pipefail
cd "$(dirname "$0")/../src"

floor() {
  case "$1" in
    platform | platform/*) echo 0 ;;
    core) echo 1 ;;
    documents | dropbox) echo 2 ;;
    transfer | settings | worship | admin) echo 3 ;;
    panels) echo 4 ;;         # lists folders with the transfers' folder helpers
    worship/reader) echo 4 ;; # the reader program speaks the worship area's protocol
    widgets) echo 5 ;;
    app/ui) echo 8 ;;
    */ui) echo 6 ;;
    app) echo 7 ;;
    .) echo 9 ;; # main.cpp
    *) echo "?" ;;
  esac
}

# The library a file or an include path belongs to: its folder, with platform's system
# folders counted as platform.
library() {
  local dir
  dir=$(dirname "$1")
  case "$dir" in
    platform/linux | platform/windows) echo platform ;;
    *) echo "$dir" ;;
  esac
}

bad=0
while IFS= read -r line; do
  file=${line%%:*}
  target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
  [[ $target == */* ]] || continue # generated and same-folder headers
  [[ $target == carrivane/* ]] && continue # the configured version header
  from=$(library "$file")
  to=$(library "$target")
  [ "$from" = "$to" ] && continue
  f=$(floor "$from")
  t=$(floor "$to")
  if [ "$f" = "?" ] || [ "$t" = "?" ]; then
    echo "$file: $target: a folder the layer check does not know (add it to scripts/check-layers.sh)"
    bad=1
  elif [ "$t" -ge "$f" ]; then
    echo "$file: $target: $from (floor $f) may not include $to (floor $t)"
    bad=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s+"' . | sed 's#^\./##')

if [ "$bad" -ne 0 ]; then
  echo "Includes must point down the floors: platform < core < documents, dropbox < transfer,"
  echo "settings, worship, admin < panels, worship/reader < widgets < <area>/ui < app < app/ui < main."
  exit 1
fi
echo "Layers: every include points down."
