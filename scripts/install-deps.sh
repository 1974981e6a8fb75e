#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Tarnwick need.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libmagick++-6.q16-dev imagemagick
  libjpeg-dev libpng-dev libtiff-dev libgif-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  graphicsmagick liblcms2-dev libraw-dev ccache
  xvfb xauth x11-apps fonts-dejavu-core xdotool openbox libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
