#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show Tarnwick 2 on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start it on a virtual display instead:  xvfb-run -a -s \"-screen 0 1280x900x24\" bash scripts/run.sh" >&2
  exit 2
fi
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
exec build/dev/bin/tarnwick "$@"
