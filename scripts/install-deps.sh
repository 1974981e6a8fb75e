#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Tarnwick need.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

# Each line says who needs it. A benchmark that compares with another program installs that program itself.
packages=(
  build-essential cmake ninja-build pkg-config ccache                # the build
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev        # the program
  libxcb1-dev                                                        # the program: what the X server tells of frames and keys
  libmagick++-6.q16-dev liblcms2-dev libraw-dev                      # the program's picture kit, colour, camera raw
  libjpeg-dev libpng-dev libtiff-dev libgif-dev                      # the program's codecs
  zlib1g-dev libdeflate-dev                                          # the program: the list's thumbnails compressed
  imagemagick                                                        # tests: identify, and import for screenshots
  libgtest-dev libgmock-dev googletest libbenchmark-dev              # tests, benchmarks
  xvfb xauth fonts-dejavu-core xdotool openbox                       # end-to-end tests, xvfb-run
  fonts-noto-core fontconfig                                         # end-to-end tests: their sessions run on Noto Sans
  xclip                                                              # end-to-end tests: read the clipboard the program fills
  gdb                                                                # end-to-end tests: a program that hangs, its threads told
  weston qt6-wayland                                                 # tests on a Wayland compositor; the program there
  adwaita-icon-theme                                                 # tests: a desktop theme's icons for file types
  clang-format                                                       # scripts/format.sh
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
