#!/usr/bin/env bash
# Builds the fuzz targets (they come with the sanitizer build, preset "asan": Clang, libFuzzer's hooks,
# ASan and UBSan) and runs each for SECONDS (default 60) on its corpus: build/asan/fuzz-run/corpus/<target>,
# seeded from the shipped files (fuzz/seeds.py) and from fuzz/regressions/<target>, the inputs of crashes
# found before. A crash leaves its input in build/asan/fuzz-run/artifacts/<target>/; the script then fails.
#   FUZZ_TARGETS="timestamps stored_values" picks targets; FUZZ_JOBS=N runs N targets at once;
#   FUZZ_KEEP_GOING=1 goes on after a crash (libFuzzer's fork mode), to collect every finding of a long run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/deps.sh
if [ ! -f build/asan/build.ninja ]; then
  cmake --preset asan >/dev/null
fi
cmake --build --preset asan --target jiachu_fuzz_targets

targets=(${FUZZ_TARGETS:-design_tables prefab_tree skeleton_data animator_controller stored_values timestamps record_import})
bin=build/asan/fuzz
out=build/asan/fuzz-run
rm -rf "$out/seeds"
python3 fuzz/seeds.py assets "$out/seeds"

run_one() {
  local t="$1"
  local corpus="$out/corpus/$t" artifacts="$out/artifacts/$t/" log="$out/logs/$t.log"
  # Crashes of an earlier run would count against this one: move those worth keeping to fuzz/regressions.
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$out/logs"
  local flags=() dirs=("$corpus" "$out/seeds/$t")
  [ "${FUZZ_KEEP_GOING:-0}" = 1 ] && flags+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  # Halting on the first UBSan report turns it into a crash with an input, as ASan's are.
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" ASAN_OPTIONS="detect_leaks=1" \
    "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict=fuzz/json.dict -artifact_prefix="$artifacts" "${flags[@]}" "${dirs[@]}" \
    >"$log" 2>&1 || true
}

pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "${FUZZ_JOBS:-1}" ]; then
    wait "${pids[0]}"
    pids=("${pids[@]:1}")
  fi
done
wait

status=0
printf '%-20s %10s %8s %6s %6s  %s\n' target execs "exec/s" cov ft crashes
for t in "${targets[@]}"; do
  log="$out/logs/$t.log"
  # The final statistics, or (fork mode, or a crash) the last status line's count.
  execs=$({ grep -o '^#[0-9]*' "$log" | tr -d '#' || true; sed -n 's/^stat::number_of_executed_units: *//p' "$log"; } | tail -1)
  rate=$(( ${execs:-0} / seconds ))
  cov=$({ grep -o 'cov: [0-9]*' "$log" || true; } | tail -1 | cut -d' ' -f2)
  ft=$({ grep -o 'ft: [0-9]*' "$log" || true; } | tail -1 | cut -d' ' -f2)
  crashes=$(find "$out/artifacts/$t" -type f | wc -l)
  printf '%-20s %10s %8s %6s %6s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
  if [ "$crashes" -gt 0 ] || grep -q 'ERROR: \(AddressSanitizer\|libFuzzer\)\|runtime error:' "$log"; then
    status=1
    echo "  $t: see $log; inputs in $out/artifacts/$t/" >&2
  fi
done
exit "$status"
