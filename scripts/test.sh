#!/usr/bin/env bash
# Installs what is missing, checks the format of every C++ file, builds with warnings as errors and
# runs every test; then builds the tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them once more; then runs each parser fuzz program for a short time
# (FENNARU_FUZZ_SECONDS, default 30), so a new crash in a parser fails the build.
# Exits non-zero on any failure. Set FENNARU_SKIP_ASAN=1 to skip the sanitizer pass,
# FENNARU_SKIP_FUZZ=1 to skip the fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/check-format.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

if [ "${FENNARU_SKIP_ASAN:-0}" != "1" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"
fi

if [ "${FENNARU_SKIP_FUZZ:-0}" != "1" ]; then
  bash scripts/fuzz.sh "${FENNARU_FUZZ_SECONDS:-30}"
fi
