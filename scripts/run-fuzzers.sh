#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-fuzz (or $FUZZ_BUILD_DIR), then runs each for the
# given seconds (default 60), two at a time (FUZZ_JOBS), starting from the seeds in
# fuzz/corpus and the corpus earlier runs left in the build folder. Prints per target the
# executions, the coverage reached and any finding with its reproducer; exits 1 when a
# target found something. FUZZ_TARGETS="fuzz_ini fuzz_dates" runs only those.
#   scripts/run-fuzzers.sh [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-2}"

"$here/scripts/install-packages.sh" clang libclang-rt-14-dev
args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG"
      -DCMAKE_CXX_COMPILER=clang++ -DCARRIVANE_FUZZ=ON -DBUILD_TESTING=OFF -DCARRIVANE_BENCHMARKS=OFF)
if command -v ccache > /dev/null; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" "${args[@]}" > /dev/null
cmake --build "$build" --target fuzzers -j"$(nproc)"

all=(fuzz_ini fuzz_transfer_ini_names fuzz_shared_defaults fuzz_document fuzz_settings_merge fuzz_formatdata
     fuzz_passage fuzz_dates fuzz_dropbox_reply fuzz_bible_reader fuzz_bible_client)
read -r -a targets <<< "${FUZZ_TARGETS:-${all[*]}}"

options() { # target
  case "$1" in
    fuzz_ini | fuzz_transfer_ini_names | fuzz_shared_defaults) echo "-dict=$here/fuzz/dict/ini.dict" ;;
    fuzz_document | fuzz_settings_merge | fuzz_formatdata) echo "-dict=$here/fuzz/dict/xml.dict" ;;
    # libmdb talks on stderr about every damaged page.
    fuzz_bible_reader) echo "-close_fd_mask=2" ;;
  esac
}

run() { # target
  local t=$1 corpus="$build/corpus/$1" findings="$build/findings/$1/"
  mkdir -p "$corpus" "$findings"
  cp -n "$here/fuzz/corpus/$t/"* "$corpus/" 2> /dev/null || true
  local rc=0
  # shellcheck disable=SC2046
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$findings" $(options "$t") "$corpus" > "$build/logs/$t.log" 2>&1 || rc=$?
  echo "$rc" > "$build/logs/$t.status"
}

mkdir -p "$build/logs"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  echo "fuzzing $t for $seconds s"
  rm -f "$build/logs/$t.status"
  run "$t" &
done
wait

found=0
printf '\n%-26s %12s %8s %8s  %s\n' target executions cov features result
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  repro=$(sed -n 's/.*Test unit written to //p' "$log" | head -1)
  result=ok
  rc=$(cat "$build/logs/$t.status" 2> /dev/null || echo "none")
  if [ "$rc" != 0 ] || [ -n "$repro" ]; then
    found=1
    why=$(grep -m1 -E 'PROPERTY VIOLATED|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' "$log" \
      || echo "exit status $rc")
    result="FOUND: $why; reproducer ${repro:-none} (run: $build/fuzz/$t ${repro:-<file>}; log $log)"
  fi
  contained=$(sed -n 's/^libmdb faults contained: //p' "$log")
  [ -n "$contained" ] && result="$result ($contained libmdb faults contained)"
  printf '%-26s %12s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $found
