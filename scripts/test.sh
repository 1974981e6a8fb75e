#!/usr/bin/env bash
# Installs what is missing, builds everything (program, tests, benchmarks) and runs every test.
# Usage: scripts/test.sh [dev|asan|tsan]
#   dev (the default) runs every test, then builds the tests labelled "threads" under ThreadSanitizer and runs them:
#   those tests can only show a race there. asan runs every test under AddressSanitizer; tsan only the threads tests.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
jobs="$(nproc)"
# Read by every ThreadSanitizer build: the tests and the artwork generator the build runs.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp ${TSAN_OPTIONS:-}"
bash scripts/install-deps.sh

# The executables of the tests labelled "threads" (named *_threads), built alone: the tsan preset runs nothing else.
build_threads_tests() {
  cmake --preset tsan >/dev/null
  local targets
  targets="$(cmake --build --preset tsan --target help | sed -n 's/^\(test_[a-z_]*_threads\):.*/\1/p' | sort -u)"
  # shellcheck disable=SC2086
  cmake --build --preset tsan -j "$jobs" --target $targets
}

if [ "$preset" = tsan ]; then
  build_threads_tests
else
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
fi
ctest --preset "$preset" -j "$jobs"
if [ "$preset" = dev ]; then
  build_threads_tests
  ctest --preset tsan -j "$jobs"
fi
