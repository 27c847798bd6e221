#!/usr/bin/env bash
# Builds the tests whose code runs on other threads (copies on workers while the window runs
# its events, the flush batch, the Dropbox poller, the Bible reader client, the worship-list
# generation) with ThreadSanitizer into ./build-tsan (or $TSAN_BUILD_DIR), and runs them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TSAN_BUILD_DIR:-$here/build-tsan}"
# Not among them: the new worship list dialog's test and the Dropbox socket's, whose work is
# handed between threads through Qt's queue (invokeMethod, queued signals); its locks are
# invisible in a Qt not built with ThreadSanitizer, so every hand-over reads as a race.
tests=(tst_backgroundcopy tst_fileops tst_store tst_load tst_cleanup_restore tst_dropboxstatus
       tst_ttiled tst_schriftlezing tst_worshiplistgeneration)
args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
      -DCARRIVANE_SANITIZE=thread -DCARRIVANE_BENCHMARKS=OFF)
if command -v ccache > /dev/null; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" "${args[@]}" > /dev/null
cmake --build "$build" -j"$(nproc)" --target "${tests[@]}"
cd "$build"
# A report fails the test; Qt's own libraries are not built with it and stay out of the reports.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 suppressions=$here/tests/tsan.supp ${TSAN_OPTIONS:-}"
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
ctest --output-on-failure -j"$(nproc)" --timeout 900 -R "$regex"
