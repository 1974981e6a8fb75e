#!/usr/bin/env bash
# Checks that every library, test and benchmark compiles as one single unit, as a unity build with every file of a
# target in one batch does. The presets' unity builds merge a folder's files eight at a time, so two file-local names
# that clash (`namespace { }`, `static`, a `using namespace` at file level) break the build only once a new file
# happens to sort them into the same batch; this finds every such clash at once, whatever the batches.
# Only parses (-fsyntax-only): no objects, no links, a fraction of a build's time.
# Usage: scripts/unity-check.sh   (UNITY_CHECK_DIR: its scratch build folder, default build/unity-check)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
build="${UNITY_CHECK_DIR:-build/unity-check}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 >/dev/null
cd "$build"
# Runs each command of a NUL-separated list, several at once; fails when any fails.
run_all() { xargs -0 -r -I{} -P "$jobs" sh -c '{}'; }
# Ninja's own rules would first build every library the units depend on; running the steps' commands directly needs
# only what the sources include: the moc output of each target.
ninja -t targets all | sed -n 's/^\([^:]*_autogen\/timestamp\):.*/\1/p' | sort -u |
  while read -r target; do printf '%s\0' "$(ninja -t commands -s "$target")"; done | run_all >/dev/null
units="$(ninja -t targets all | sed -n 's/^\([^:]*\/Unity\/unity_[^:]*\.o\):.*/\1/p' | sort -u)"
if ! while read -r unit; do printf '%s -fsyntax-only\0' "$(ninja -t commands -s "$unit")"; done <<<"$units" |
  run_all; then
  echo "unity-check.sh: a target does not compile as one unit (above): give the clashing file-local names names of" >&2
  echo "their own, or move a helper that several files share into a header" >&2
  exit 1
fi
echo "unity-check.sh: $(wc -l <<<"$units") targets compile as one unit each"
