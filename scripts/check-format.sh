#!/usr/bin/env bash
# Checks that every C++ file of ours is formatted as .clang-format says; lists the files
# that are not. With --fix it formats them in place instead. The format is clang-format 14's
# (Debian 12): another version formats some lines differently.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
format=clang-format-14
command -v "$format" > /dev/null || bash scripts/install-packages.sh clang-format-14

mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${sources[@]}"
  exit 0
fi

if report="$("$format" --dry-run --Werror "${sources[@]}" 2>&1)"; then
  echo "check-format: all ${#sources[@]} files formatted"
  exit 0
fi
mapfile -t unformatted < <(printf '%s\n' "$report" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error:' | cut -d: -f1 | sort -u)
if [ ${#unformatted[@]} -eq 0 ]; then
  printf '%s\n' "$report" >&2 # clang-format itself failed
  exit 1
fi
printf '%s\n' "${unformatted[@]}"
echo "check-format: ${#unformatted[@]} of ${#sources[@]} files are not formatted; run scripts/check-format.sh --fix" >&2
exit 1
