#!/usr/bin/env bash
# Installs what is missing, builds everything (program, tests, benchmarks) and runs every test.
# Usage: scripts/test.sh [dev|asan|tsan]
#   dev (the default) first checks that every target compiles as one unit (scripts/unity-check.sh), runs every test,
#   then builds the tests labelled "threads" under ThreadSanitizer and runs them: those tests can only show a race
#   there. asan runs every test under AddressSanitizer; tsan only the threads tests.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set how many compilers and tests run at once (default: as many
# compilers as the cores this process may use, so `taskset -c 0,1` means two, and twice as many tests).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# Most tests wait on windows, other processes and timers more than they compute: one a core left two cores idle more
# than half of CTest's time.
test_jobs="${CTEST_PARALLEL_LEVEL:-$((2 * $(nproc)))}"
# Each stage's wall and processor time (user + system, of every process it ran) and the total's, also when a stage
# fails, so a slow machine shows where its time went. The processor time is this shell's children's, as the kernel
# keeps it (ticks); a stage runs in this shell or in a subshell that it waits for, so all of it is counted.
elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
ticks_per_second="$(getconf CLK_TCK)"
children_seconds() {
  local stat
  read -r stat </proc/$$/stat
  # The fields after the command's name, which may hold spaces: cutime and cstime are the 14th and 15th of them.
  set -- ${stat##*) }
  echo $(((${14} + ${15}) / ticks_per_second))
}
times_since() { echo "$(elapsed $((SECONDS - $1))) wall, $(elapsed $(($(children_seconds) - $2))) processor"; }
trap 'echo "test.sh: total $(times_since 0 0)"' EXIT
stage() {
  local start="$SECONDS" processor
  processor="$(children_seconds)"
  "$@"
  echo "test.sh: $* took $(times_since "$start" "$processor")"
}
# Every stage that runs a program runs under a bound, against a hang only, never on speed: several times what the
# stage takes on a loaded two-core machine (CTest bounds each test too). At the bound the stage is stopped and names
# the program and the tests it was in. A sanitizer build runs slower; TEST_BOUND_SCALE multiplies every bound (a
# slower machine still): the stages' here, and, as the configure step reads it, CTest's bound of each test and the
# tests' own hang guard (each test is given it).
slow=1
[ "$preset" = dev ] || slow=3
# bound SECONDS [SLOWER]: SECONDS (set for a dev build), times SLOWER (by default the preset's) and TEST_BOUND_SCALE.
bound() { echo $(($1 * ${2:-$slow} * ${TEST_BOUND_SCALE:-1})); }
# bounded SECONDS LOG COMMAND...: the command's output shown and kept in LOG. At the bound the command is stopped
# (TERM, then KILL a minute later), and the CTest tests it had begun and not ended are named.
bounded() {
  local limit="$1" log="$2"
  shift 2
  set +e
  timeout --signal=TERM --kill-after=60 "$limit" "$@" 2>&1 | tee "$log"
  local rc="${PIPESTATUS[0]}"
  set -e
  if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
    echo "test.sh: $* did not end within ${limit}s; stopped. Tests begun and not ended:" >&2
    awk '/^ +Start +[0-9]+: / { name = $0; sub(/^ +Start +[0-9]+: /, "", name); begun[name] = 1 }
      / Test +#[0-9]+: / { name = $0; sub(/.* Test +#[0-9]+: /, "", name); sub(/ \.+.*$/, "", name); delete begun[name] }
      END { for (name in begun) print "  " name }' "$log" >&2
  fi
  return "$rc"
}

# Read by every ThreadSanitizer build: the tests and the artwork generator the build runs.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp ${TSAN_OPTIONS:-}"
# Read by the AddressSanitizer build's leak check, in the listing of each test executable's cases too.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp ${LSAN_OPTIONS:-}"
stage bash scripts/install-deps.sh

# The executables of the tests labelled "threads" (named *_threads), built alone: the tsan preset runs nothing else.
threads_targets() {
  cmake --build --preset tsan --target help | sed -n 's/^\(test_[a-z_]*_threads\):.*/\1/p' | sort -u
}
build_threads_tests() {
  cmake --preset tsan >/dev/null
  # shellcheck disable=SC2046
  cmake --build --preset tsan -j "$build_jobs" --target $(threads_targets)
}

if [ "$preset" = tsan ]; then
  stage build_threads_tests
else
  cmake --preset "$preset" >/dev/null
  # Before the build: a file that strays from .clang-format, and a name clash that the presets' batches of eight
  # would meet only later, fail here at once. What the build, or the threads build at the end, compiles alone or as
  # one unit itself is left to it (the threads build compiles each library as one unit).
  if [ "$preset" = dev ]; then
    stage bash scripts/format.sh --check
    cmake --preset tsan >/dev/null
    stage bash scripts/unity-check.sh build/dev "build/tsan:$(threads_targets | paste -sd ,)"
  fi
  stage cmake --build --preset "$preset" -j "$build_jobs"
fi
stage bounded "$(bound 3600)" "build/$preset/ctest.log" ctest --preset "$preset" -j "$test_jobs"

# Every test executable run whole, as `build/dev/bin/test_run` with no filter runs it: CTest runs each case alone, so a
# case that leaves something behind for the cases after it fails only here. The end-to-end and large-picture
# executables are left out: their cases are processes and gigabytes of their own. Each runs under a bound of its own
# (scripts/run-whole.sh names the case it was in when the bound is reached).
# shellcheck disable=SC2016 # the command line is expanded by the shell that xargs starts
run_whole_executables() (
  local script="$PWD/scripts/run-whole.sh"
  cd "build/$preset/tests"
  find ../bin -maxdepth 1 -type f -name 'test_*' ! -name test_e2e ! -name test_large -print0 |
    SCRIPT="$script" BOUND="$(bound 900)" xargs -0 -r -n 1 -P "$test_jobs" sh -c \
      'bash "$SCRIPT" "$1" "$PWD/$(basename "$1").whole.log" "$BOUND"' whole
)
if [ "$preset" != tsan ]; then
  stage run_whole_executables
fi

# The install as the README gives it, into a scratch folder, then its removal by the manifest: nothing may be left
# but folders.
install_and_remove() (
  local stage_dir
  stage_dir="$(mktemp -d)"
  trap 'rm -rf "$stage_dir"' EXIT
  local limit
  limit="$(bound 600)"
  if ! DESTDIR="$stage_dir" timeout --signal=TERM --kill-after=60 "$limit" \
    cmake --install "build/$preset" --prefix /usr/local >/dev/null; then
    echo "test.sh: cmake --install into a scratch folder failed or did not end within ${limit}s" >&2
    exit 1
  fi
  # The link on the PATH leads to the program, with its Resources/ beside it.
  [ -x "$stage_dir/usr/local/bin/tarnwick" ] && [ -d "$(dirname "$(readlink -f "$stage_dir/usr/local/bin/tarnwick")")/Resources" ]
  # The manifest names the files where they would be without DESTDIR.
  sed "s|^|$stage_dir|" "build/$preset/install_manifest.txt" | xargs -d '\n' rm -f
  if [ -n "$(find "$stage_dir" ! -type d)" ]; then
    find "$stage_dir" ! -type d
    echo "test.sh: the files above were installed but are not in install_manifest.txt" >&2
    exit 1
  fi
)
if [ "$preset" = dev ]; then
  stage install_and_remove
  # Every command the README gives, in a cheap form: a line that no longer works fails here.
  stage bounded "$(bound 300)" build/dev/check-readme.log bash scripts/check-readme.sh
  stage build_threads_tests
  stage bounded "$(bound 3600 3)" build/tsan/ctest.log ctest --preset tsan -j "$test_jobs"
fi
