#!/usr/bin/env bash
# Our photo-folder benchmarks beside the standard tools, on the same folder of real photos: the 39 JPEG wallpapers of
# Debian's plasma-workspace-wallpapers and gnome-backgrounds packages (10 of them progressive, up to 5120 x 2880).
# Each figure is the median of 3 runs, ours and the peer's taken in turn; each ratio is ours / the peer's wall-clock
# time (below 1: we are faster), the processor-time ratio beside it, which holds on a busy machine too.
#
#   bench/compare.sh [BUILD_DIR]     (default build/dev; the benchmarks must be built there)
#
# Installs the peers and the photos with apt when they are missing. Keeps its folders in a temporary folder it
# removes at the end.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$repo/build/dev}" && pwd)/bin"
for b in run_batch preview_latency intake_folder; do
  [ -x "$bin/$b" ] || { echo "compare.sh: $bin/$b is not built" >&2; exit 2; }
done

packages=(graphicsmagick libvips-tools libjpeg-turbo-progs plasma-workspace-wallpapers gnome-backgrounds)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work="$(mktemp -d /tmp/tarnwick-compare.XXXXXX)"
trap 'rm -rf "$work"' EXIT
photos="$work/photos"
mkdir -p "$photos"
# Every JPEG file of both packages (their symbolic links left out), named after its path so that none collides.
find /usr/share/wallpapers /usr/share/backgrounds -type f -name '*.jpg' | sort | while read -r f; do
  cp "$f" "$photos/$(echo "${f#/usr/share/}" | tr / _)"
done
count=$(find "$photos" -type f | wc -l)
echo "compare.sh: $count photos, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Each photo's interlace, width, height, bytes and path; the largest progressive photo: most pixels, then most bytes.
for f in "$photos"/*.jpg; do
  echo "$(identify -format '%[interlace] %w %h' "$f[0]" 2>/dev/null) $(stat -c %s "$f") $f"
done >"$work/facts"
largest=$(awk '$1 == "JPEG" {print $2 * $3, $4, $5}' "$work/facts" | sort -k1,1n -k2,2n | tail -n 1 | cut -d' ' -f3)
# vipsthumbnail's groups: the half size, then every photo of that size.
awk '{key = int($2 / 2) "x" int($3 / 2); files[key] = files[key] " " $5} END {for (k in files) print k files[k]}' \
  "$work/facts" >"$work/groups"

# Runs a command, prints "WALL CPU" in seconds (processor time of it and its children).
timed() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >"$work/out" 2>&1
  awk '{printf "%s %.3f\n", $1, $2 + $3}' "$work/time"
}
median() { sort -g | sed -n 2p; }
# "WALL CPU" lines of three runs: the medians of each column.
medians() { local w c; w=$(cut -d' ' -f1 "$1" | median); c=$(cut -d' ' -f2 "$1" | median); echo "$w $c"; }

ours_batch() { # wall from the run's own figure (the program's start-up left out), processor time of the process
  rm -rf "$work/dest"
  local t; t=$(timed "$bin/run_batch" --preset "$repo/bench/halve-jpeg75.plist" --dest "$work/dest" "$photos")
  grep -q '^error' "$work/out" && { cat "$work/out" >&2; exit 1; }
  echo "$(sed -n 's/.* seconds \([0-9.]*\) .*/\1/p' "$work/out") ${t#* } $(sed -n 's/.*peak-MiB \([0-9.]*\).*/\1/p' "$work/out")"
}
gm_batch() {
  rm -rf "$work/gm"; mkdir -p "$work/gm"
  (cd "$photos" && timed gm mogrify -output-directory "$work/gm" -resize 50% -quality 75 ./*.jpg)
}
# vipsthumbnail to half size: one process per picture size (all the photos of that size), 8 at a time.
vips_batch() {
  rm -rf "$work/vips"; mkdir -p "$work/vips"
  timed xargs -P 8 -L 1 sh -c 'size=$1; shift; vipsthumbnail --size "${size}!" -o "'"$work"'/vips/%s.jpg[Q=75]" "$@"' sh \
    <"$work/groups"
}
ours_preview() { # the first render, as the program measures it; processor time of that render
  timed "$bin/preview_latency" "$largest" >/dev/null
  echo "$(awk '/^first-render-ms/ {printf "%.3f", $2 / 1000}' "$work/out") $(sed -n 's/.*processor time \([0-9]*\) ms.*/\1/p' "$work/out" | head -n 1 | awk '{printf "%.3f", $1 / 1000}')"
}
djpeg_full() { timed djpeg -outfile /dev/null "$largest"; }
ours_intake() { # wall from the intake's own figure, processor time of the process
  local t; t=$(timed "$bin/intake_folder" "$photos")
  echo "$(awk '$3 == "files" {print $4}' "$work/out" | tail -n 1) ${t#* }"
}
djpeg_eighth() { (cd "$photos" && timed sh -c 'ls ./*.jpg | xargs -P 8 -n 1 djpeg -scale 1/8 -outfile /dev/null'); }

: >"$work/batch"; : >"$work/gm_t"; : >"$work/vips_t"; : >"$work/preview"; : >"$work/djpeg"; : >"$work/intake"; : >"$work/eighth"
for run in 1 2 3; do
  ours_batch >>"$work/batch"
  gm_batch >>"$work/gm_t"
  vips_batch >>"$work/vips_t"
  ours_preview >>"$work/preview"
  djpeg_full >>"$work/djpeg"
  ours_intake >>"$work/intake"
  djpeg_eighth >>"$work/eighth"
done

ratio() { # NAME OURS_FILE PEER_FILE GOAL
  read -r ow oc < <(medians "$2")
  read -r pw pc < <(medians "$3")
  awk -v n="$1" -v ow="$ow" -v oc="$oc" -v pw="$pw" -v pc="$pc" -v goal="$4" 'BEGIN {
    printf "%-44s %6.3f s / %6.3f s = %5.2f x (goal <= %s)   processor time %6.3f s / %6.3f s = %5.2f x\n",
      n, ow, pw, ow / pw, goal, oc, pc, oc / pc }'
}
echo
ratio "halving to JPEG 75 / gm mogrify" "$work/batch" "$work/gm_t" 0.20
ratio "halving to JPEG 75 / vipsthumbnail, 8 at a time" "$work/batch" "$work/vips_t" 0.45
ratio "first preview / djpeg of $(basename "$largest")" "$work/preview" "$work/djpeg" 0.8
ratio "intake of the folder / djpeg -scale 1/8, 8 at a time" "$work/intake" "$work/eighth" 0.8
echo "peak resident memory of the halving runs (MiB): $(cut -d' ' -f3 "$work/batch" | tr '\n' ' ')"
