#!/usr/bin/env bash
# Builds the parser fuzz programs (the fuzz preset: clang, libFuzzer, ASan and UBSan) and runs each
# for SECONDS, seeded with the asset pack's own files (the ci build's pack, built here when missing).
# Programs run side by side, FENNARU_FUZZ_JOBS at a time (default 4), one core each. Each keeps its
# corpus in build/fuzz/corpus/<program>/ between runs; an input that crashes, leaks or hangs a
# program is kept in build/fuzz/findings/<program>/ and the script exits non-zero.
#
# Usage: scripts/fuzz.sh SECONDS [PROGRAM...]    (default: every program)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [PROGRAM...]}
shift
all_programs=(fuzz_tmx_reader fuzz_property_list fuzz_particle_system fuzz_deployment_settings
              fuzz_string_table fuzz_key_value_store fuzz_input_script)
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=("${all_programs[@]}")
fi
jobs=${FENNARU_FUZZ_JOBS:-4}
root=build/fuzz
assets=build/ci/assets

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if [ ! -d "$assets/DB" ]; then
  cmake --preset ci >/dev/null
  cmake --build --preset ci --target assets -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi

# seeds <program>: the files of the pack (and of the source tree) the program's parser reads.
seeds() {
  case "$1" in
    fuzz_tmx_reader) find "$assets" tests/engine/tilemap/fixtures -name '*.tmx' ;;
    fuzz_property_list | fuzz_particle_system) find "$assets" -name '*.plist' ;;
    fuzz_deployment_settings) find "$assets" -name '*.json'; echo src/game/host/deployment.sample.json ;;
    fuzz_string_table) find "$assets" -name '*.strings' ;;
    fuzz_key_value_store) find fuzz/seeds/key_value_store -type f ;;
    fuzz_input_script) find fuzz/seeds/input_script -type f ;;
  esac
}

run_one() {
  local program=$1
  local seed_dir=$root/seeds/$program corpus=$root/corpus/$program findings=$root/findings/$program
  # The store's writes sync to disk; in memory that costs nothing.
  local scratch_base=$root/tmp
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch_base=/dev/shm/fennaru-fuzz-$$
  fi
  local scratch=$scratch_base/$program
  rm -rf "$seed_dir" "$scratch"
  mkdir -p "$seed_dir" "$corpus" "$findings" "$scratch"
  seeds "$program" | while read -r file; do
    cp "$file" "$seed_dir/$(echo "$file" | tr '/' '_')"
  done
  # A dictionary of the format's own words lets the mutations reach past its syntax.
  local dictionary=()
  case "$program" in
    fuzz_tmx_reader) dictionary=(-dict=fuzz/dictionaries/tmx.dict) ;;
    fuzz_property_list | fuzz_particle_system) dictionary=(-dict=fuzz/dictionaries/plist.dict) ;;
    fuzz_deployment_settings) dictionary=(-dict=fuzz/dictionaries/json.dict) ;;
    fuzz_key_value_store) dictionary=(-dict=fuzz/dictionaries/key_value_store.dict) ;;
    fuzz_input_script) dictionary=(-dict=fuzz/dictionaries/input_script.dict) ;;
  esac
  local status=0
  TMPDIR=$(realpath "$scratch") "$root/fuzz/$program" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$seed_dir" >"$root/$program.log" 2>&1 || status=$?
  rm -rf "$scratch"
  echo "$status" >"$root/$program.status"
}

mkdir -p "$root"
for program in "${programs[@]}"; do
  rm -f "$root/$program.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_one "$program" &
done
wait
rm -rf "/dev/shm/fennaru-fuzz-$$"

failed=0
printf '%-26s %8s %12s  %s\n' program seconds executions result
for program in "${programs[@]}"; do
  status=$(cat "$root/$program.status" 2>/dev/null || echo missing)
  log=$root/$program.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  result=clean
  if [ "$status" != 0 ]; then
    result="FOUND (exit $status): $(grep -m1 -E 'ERROR|runtime error|deadly signal|timeout' "$log" || true)"
    failed=1
  fi
  printf '%-26s %8s %12s  %s\n' "$program" "$seconds" "${runs:-?}" "$result"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found inputs that break a parser; see $root/<program>.log and $root/findings/" >&2
fi
exit "$failed"
