#!/usr/bin/env bash
# Installs what is missing, brings the program up to date (the program alone: no tests, no benchmarks) and starts
# it on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show Tarnwick 2 on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start it on a virtual display instead:  xvfb-run -a -s \"-screen 0 1280x900x24\" bash scripts/run.sh" >&2
  exit 2
fi
bash scripts/install-deps.sh
# Configured once; the build itself configures again when a build file changed.
[ -f build/dev/build.ninja ] || cmake --preset dev >/dev/null
# Two starts at once take turns to build, and the second finds nothing left to do.
mkdir -p build/dev
flock build/dev/.run-build.lock cmake --build --preset dev -j "$(nproc)" --target tarnwick
exec build/dev/bin/tarnwick "$@"
