#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS [TARGET...]: builds the fuzz preset (clang, libFuzzer,
# ASan + UBSan) and runs every fuzz target (or the ones named) at once for
# SECONDS each, growing build/fuzz/corpus/TARGET from the seeds. Prints each
# target's executions and findings; a crash, hang, leak or sanitizer report is
# kept in build/fuzz/findings/TARGET/ and makes the script fail. Keep what it
# finds as a small input in fuzz/regressions/TARGET/ once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
GLOOP_WEB=0 scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
build=$PWD/build/fuzz
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(store scenario settings scene wav ogg png lz4 atlas_json manifest expectations)

# A file is never this long; a scene file or a scenario of this size still plays quickly.
declare -A maxlen=([scene]=16384 [ogg]=16384 [png]=16384 [lz4]=16384 [wav]=8192)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  dict=()
  [ -f "$build/seeds/$t.dict" ] && dict=(-dict="$build/seeds/$t.dict")
  (
    cd "$build/findings/$t"
    ASAN_OPTIONS=detect_leaks=1 \
      "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$build/seeds/$t" "${dict[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -max_len="${maxlen[$t]:-4096}" -print_final_stats=1 -close_fd_mask=3 >"../$t.log" 2>&1
  ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || true; done
printf '%-14s %14s %8s  %s\n' target executions corpus findings
for t in "${targets[@]}"; do
  log=$build/findings/$t.log
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  found=$(find "$build/findings/$t" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | wc -l)
  if grep -q 'ERROR: libFuzzer\|ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer' "$log"; then found=$((found > 0 ? found : 1)); fi
  note=$([ "$found" -gt 0 ] && echo "$found (see $log)" || echo none)
  printf '%-14s %14s %8s  %s\n' "$t" "$execs" "$corpus" "$note"
  [ "$found" -eq 0 ] || status=1
done
exit $status
