#!/usr/bin/env bash
# Our photo-folder work beside the standard tools, on the same folders of real photos: the 39 JPEG wallpapers of
# Debian's plasma-workspace-wallpapers and gnome-backgrounds packages (10 of them progressive, up to 5120 x 2880), and
# the same photos copied 26 times under new names (1,014 photos).
#
# Every tool is timed as a whole process, ours too (start-up included); the peers run one process per core the
# machine has (nproc), each on photos of one size (all of them for the 39, ten at a time for the 1,014). Each figure is the median of 3 runs, ours and the peer's taken in
# turn. Beside each ratio (ours / the peer's wall-clock time; below 1 we are faster): the floor, our processor time
# spread over the cores (what a perfectly parallel run would take), how far our time is from it, both processor
# times, and our peak resident memory.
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

cores=$(nproc)
work="$(mktemp -d /tmp/tarnwick-compare.XXXXXX)"
trap 'rm -rf "$work"' EXIT
photos="$work/photos"
many="$work/photos1014"
mkdir -p "$photos" "$many"
# Every JPEG file of both packages (their symbolic links left out), named after its path so that none collides.
find /usr/share/wallpapers /usr/share/backgrounds -type f -name '*.jpg' | sort | while read -r f; do
  cp "$f" "$photos/$(echo "${f#/usr/share/}" | tr / _)"
done
for copy in $(seq -w 1 26); do
  for f in "$photos"/*.jpg; do cp "$f" "$many/c${copy}_$(basename "$f")"; done
done
count=$(find "$photos" -type f | wc -l)
echo "compare.sh: $count and $(find "$many" -type f | wc -l) photos, $cores cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Each photo's interlace, width, height, bytes and path (of a folder); the largest progressive photo: most pixels,
# then most bytes.
facts() {
  for f in "$1"/*.jpg; do
    echo "$(identify -format '%[interlace] %w %h' "$f[0]" 2>/dev/null) $(stat -c %s "$f") $f"
  done
}
facts "$photos" >"$work/facts"
# The copies are the photos under new names.
for copy in $(seq -w 1 26); do
  awk -v dir="$many" -v copy="$copy" '{n = split($5, p, "/"); $5 = dir "/c" copy "_" p[n]; print}' "$work/facts"
done >"$work/facts1014"
largest=$(awk '$1 == "JPEG" {print $2 * $3, $4, $5}' "$work/facts" | sort -k1,1n -k2,2n | tail -n 1 | cut -d' ' -f3)


# vipsthumbnail's jobs: the photos of one size each (the half size first), in pieces of at most CHUNK photos.
groups() { # FACTS CHUNK
  awk -v chunk="$2" '{key = int($2 / 2) "x" int($3 / 2); files[key] = files[key] " " $5}
    END {for (k in files) {m = split(files[k], f, " ");
      for (i = 1; i <= m; i += chunk) {line = k; for (j = i; j < i + chunk && j <= m; ++j) line = line " " f[j]; print line}}}' "$1"
}
groups "$work/facts" 1000 >"$work/groups"
groups "$work/facts1014" 10 >"$work/groups1014"

# Runs a command, prints "WALL CPU PEAK-MiB" (processor time of it and its children; the largest resident size of
# any one of them).
timed() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
  awk '{printf "%s %.3f %.1f\n", $1, $2 + $3, $4 / 1024}' "$work/time"
}
median() { sort -g | sed -n 2p; }
# "WALL CPU PEAK" lines of three runs: the medians of the first two columns, the largest peak.
medians() {
  echo "$(cut -d' ' -f1 "$1" | median) $(cut -d' ' -f2 "$1" | median) $(cut -d' ' -f3 "$1" | sort -g | tail -n 1)"
}

ours_batch() { # FOLDER [taskset CPUS]
  rm -rf "$work/dest"
  local t; t=$(timed ${2:+taskset -c "$2"} "$bin/run_batch" --preset "$repo/bench/halve-jpeg75.plist" --dest "$work/dest" "$1")
  grep -q '^error' "$work/out" && { cat "$work/out" >&2; exit 1; }
  echo "$t"
}
gm_batch() { # the folder split into one share per core
  rm -rf "$work/gm"; mkdir -p "$work/gm"
  (cd "$photos" && ls ./*.jpg | timed xargs -P "$cores" -n $(((count + cores - 1) / cores)) \
    gm mogrify -output-directory "$work/gm" -resize 50% -quality 75)
}
vips_batch() { # GROUPS PROCESSES [taskset CPUS]
  rm -rf "$work/vips"; mkdir -p "$work/vips"
  timed ${3:+taskset -c "$3"} xargs -P "$2" -L 1 sh -c \
    'size=$1; shift; vipsthumbnail --size "${size}!" -o "'"$work"'/vips/%s.jpg[Q=75]" "$@"' sh <"$1"
}
ours_preview() { timed "$bin/preview_latency" --once "$largest"; }
djpeg_full() { timed djpeg -outfile /dev/null "$largest"; }
ours_intake() { timed "$bin/intake_folder" "$photos"; }
djpeg_eighth() { (cd "$photos" && ls ./*.jpg | timed xargs -P "$cores" -n 1 djpeg -scale 1/8 -outfile /dev/null); }

for f in batch gm batch2 vips2 vips preview djpeg intake eighth many vipsmany; do : >"$work/$f.t"; done
for run in 1 2 3; do
  ours_batch "$photos" >>"$work/batch.t"
  gm_batch >>"$work/gm.t"
  vips_batch "$work/groups" "$cores" >>"$work/vips.t"
  ours_batch "$photos" 0,1 >>"$work/batch2.t"
  vips_batch "$work/groups" 2 0,1 >>"$work/vips2.t"
  ours_preview >>"$work/preview.t"
  djpeg_full >>"$work/djpeg.t"
  ours_intake >>"$work/intake.t"
  djpeg_eighth >>"$work/eighth.t"
  ours_batch "$many" >>"$work/many.t"
  vips_batch "$work/groups1014" "$cores" >>"$work/vipsmany.t"
done

ratio() { # NAME OURS_FILE PEER_FILE GOAL CORES
  read -r ow oc om < <(medians "$2")
  read -r pw pc _ < <(medians "$3")
  awk -v n="$1" -v ow="$ow" -v oc="$oc" -v om="$om" -v pw="$pw" -v pc="$pc" -v goal="$4" -v cores="$5" 'BEGIN {
    floor = oc / cores
    printf "%-50s %6.3f s / %6.3f s = %5.2f x (goal <= %s)  floor %6.3f s (%4.2f x)  processor %6.2f / %6.2f s  peak %4.0f MiB\n",
      n, ow, pw, ow / pw, goal, floor, ow / floor, oc, pc, om }'
}
echo
ratio "halving 39 photos to JPEG 75 / gm mogrify x$cores" "$work/batch.t" "$work/gm.t" "-" "$cores"
ratio "halving 39 photos / vipsthumbnail x$cores" "$work/batch.t" "$work/vips.t" 0.35 "$cores"
ratio "halving 39 photos on 2 cores / vipsthumbnail x2" "$work/batch2.t" "$work/vips2.t" 0.47 2
ratio "first preview / djpeg of $(basename "$largest")" "$work/preview.t" "$work/djpeg.t" 0.75 "$cores"
ratio "intake of the 39 / djpeg -scale 1/8 x$cores" "$work/intake.t" "$work/eighth.t" 0.5 "$cores"
ratio "halving 1,014 photos / vipsthumbnail x$cores" "$work/many.t" "$work/vipsmany.t" 0.5 "$cores"
echo "(the 2-core goal: 0.85 x the run before the pool, which took 0.55 x vipsthumbnail's time there)"
