#!/usr/bin/env bash
# The tests on a slow, busy machine, in one of two ways. Each stops at the first failure and names it; logs stay in the
# folder it prints.
#
# scripts/loaded-test.sh [CORES] [RUNS]   (defaults: 0,1 and 3)
#   The README's test command from a fresh clone of HEAD, RUNS times in a row, on CORES (taskset's list), which a cold
#   build of the project keeps busy the whole time.
#
# scripts/loaded-test.sh whole [ROUNDS] [LOOPS]   (defaults: 10 and 4)
#   Every test executable of the build (build/dev, PRESET=asan for build/asan) run whole, all of them side by side, with
#   LOOPS busy loops beside them, ROUNDS times: what a loaded CI machine does to the test command's whole-executable
#   stage, and the order in which one executable's cases leave things to the next. The end-to-end and large-picture
#   executables are left out, as that stage leaves them out; WITH_SLOW=1 runs them too. Builds first.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = whole ]; then
  rounds="${2:-10}"
  loops="${3:-4}"
  preset="${PRESET:-dev}"
  bound=$((900 * ${TEST_BOUND_SCALE:-1}))
  [ "$preset" = dev ] || bound=$((bound * 3))
  work="$(mktemp -d /tmp/tarnwick-loaded.XXXXXX)"
  cd "$repo"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
  executables=()
  for exe in "build/$preset/bin"/test_*; do
    case "$(basename "$exe")" in
    test_e2e | test_large) [ "${WITH_SLOW:-0}" = 1 ] || continue ;;
    esac
    [ -f "$exe" ] && [ -x "$exe" ] && executables+=("$PWD/$exe")
  done
  echo "loaded-test: ${#executables[@]} test executables of build/$preset whole, side by side, with $loops busy loops," \
    "$rounds rounds; logs in $work"

  busy=()
  for _ in $(seq 1 "$loops"); do
    bash -c 'while :; do :; done' &
    busy+=("$!")
  done
  trap 'kill "${busy[@]}" 2>/dev/null || true' EXIT
  trap 'exit 1' INT TERM

  cd "build/$preset/tests" # where the test command runs them, for the files they read beside them
  for round in $(seq 1 "$rounds"); do
    mkdir -p "$work/round-$round"
    start="$SECONDS"
    pids=()
    for exe in "${executables[@]}"; do
      bash "$repo/scripts/run-whole.sh" "$exe" "$work/round-$round/$(basename "$exe").log" "$bound" \
        >"$work/round-$round/$(basename "$exe").report" 2>&1 &
      pids+=("$!")
    done
    failed=()
    for i in "${!pids[@]}"; do
      wait "${pids[$i]}" || failed+=("${executables[$i]}")
    done
    if [ "${#failed[@]}" -gt 0 ]; then
      for exe in "${failed[@]}"; do cat "$work/round-$round/$(basename "$exe").report"; done
      echo "loaded-test: round $round FAILED after $((SECONDS - start))s:" \
        "$(for exe in "${failed[@]}"; do basename "$exe"; done | tr '\n' ' ')(logs in $work/round-$round)"
      exit 1
    fi
    echo "loaded-test: round $round passed in $((SECONDS - start))s"
  done
  rm -rf "$work"
  exit 0
fi

cores="${1:-0,1}"
runs="${2:-3}"
work="$(mktemp -d /tmp/tarnwick-loaded.XXXXXX)"
echo "loaded-test: HEAD $(git -C "$repo" rev-parse --short HEAD) on cores $cores, logs in $work"
bash "$repo/scripts/install-deps.sh"
export CCACHE_DISABLE=1 # nothing cached, as on a fresh machine

git clone -q "$repo" "$work/load"
setsid bash -c "cd '$work/load'; while true; do rm -rf build/load
  taskset -c $cores cmake -S . -B build/load -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null 2>&1
  taskset -c $cores cmake --build build/load -j 2 >/dev/null 2>&1; done" &
load=$!
trap 'kill -- -$load 2>/dev/null || true; rm -rf "$work/load" "$work/run"' EXIT
trap 'exit 1' INT TERM

for i in $(seq 1 "$runs"); do
  rm -rf "$work/run"
  git clone -q "$repo" "$work/run"
  if (cd "$work/run" && taskset -c "$cores" bash scripts/test.sh) >"$work/run-$i.log" 2>&1; then
    echo "loaded-test: run $i passed, $(grep 'test.sh: total' "$work/run-$i.log")"
  else
    echo "loaded-test: run $i FAILED, $(grep 'test.sh: total' "$work/run-$i.log"); see $work/run-$i.log"
    exit 1
  fi
done
