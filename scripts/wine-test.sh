#!/bin/sh
# ctest's emulator for the Windows build: runs a test program under Wine ($1 is Wine).
# - The first program that opens a window starts Wine's desktop process, which inherits that
#   program's output and lives on while other tests run; ctest would then wait for it and
#   count the whole run as that test's time. The output goes through a file instead.
# - A QtTest program's report written to standard output is lost under Wine, so the tests are
#   declared with "-o <file>,txt"; that file is shown too.
# Both are followed while the test runs, so a test killed on its time-out still shows them.
wine="$1"
shift
out="$(mktemp "${TMPDIR:-/tmp}/carrivane-wine-test.XXXXXX")" || exit 1
trap 'rm -f "$out"' EXIT
report=""
previous=""
for arg in "$@"; do
  case "$previous,$arg" in
  -o,*,txt) report="${arg%,txt}" ;;
  esac
  previous="$arg"
done
if [ -n "$report" ]; then
  mkdir -p "$(dirname "$report")"
  : > "$report"
fi
"$wine" "$@" > "$out" 2>&1 < /dev/null &
test=$!
tail -q -s 0.1 --pid="$test" -n +1 -F "$out" ${report:+"$report"} 2> /dev/null
wait "$test"
