#!/usr/bin/env bash
# The tests on a slow, busy machine: the README's test command from a fresh clone of HEAD, several times in a row, on
# two cores that a cold build of the project keeps busy the whole time. Stops at the first failed run.
# Usage: scripts/loaded-test.sh [CORES] [RUNS]   (defaults: 0,1 and 3). Logs stay in the folder it prints.
set -euo pipefail
cores="${1:-0,1}"
runs="${2:-3}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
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
