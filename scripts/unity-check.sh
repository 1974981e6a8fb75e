#!/usr/bin/env bash
# Checks the two faults that the presets' unity builds hide, with one scratch configure for both:
# - every library, test and benchmark compiles as one single unit, as a unity build with every file of a target in one
#   batch does. The presets merge a folder's files eight at a time, so two file-local names that clash (`namespace { }`,
#   `static`, a `using namespace` at file level) break the build only once a new file happens to sort them into the
#   same batch; this finds every such clash at once, whatever the batches.
# - every source compiles alone, as a plain configure without unity batches (a packager's) compiles it, and every
#   header compiles as the first thing of a file (in the source that includes it first, else alone): in a batch a file
#   also sees what the files before it included, so one that forgot an include still builds there.
# Only parses (-fsyntax-only): no objects, no links, no debug information, no optimisation. The costliest headers the
# files include (Qt's strings and widgets, GoogleTest) are parsed once into a precompiled header per set of flags, and
# a file is given one first only when it reaches every header in it through its own includes (so nothing is declared
# for it that it would not see alone); a header checked first is given none that it does not reach itself, so no
# header leans on a precompiled one either. Through ccache, where installed: a file parsed before with the same
# headers is not parsed again.
# Usage: scripts/unity-check.sh   (UNITY_CHECK_DIR: its scratch build folder, default build/unity-check)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
build="${UNITY_CHECK_DIR:-build/unity-check}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 >/dev/null
cd "$build"
work="$PWD/checks"
# The files that stand for the headers parsed alone, and the precompiled headers, keep their names from run to run:
# ccache finds them unchanged.
mkdir -p "$work/headers"
# The heads: the costliest headers that most files include (more of them gain nothing measurable).
heads="QString QWidget gtest/gtest.h"
# A precompiled header is made only for a set of heads and flags that this many parses can be given: each costs one.
min_users=4
# What ccache needs to take a precompiled header for what it is, and to keep parses that use one made a moment ago.
CCACHE_SLOPPINESS="$(ccache -k sloppiness 2>/dev/null || true)"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
# Runs each command of a NUL-separated list, several at once; fails when any fails.
run_all() { xargs -0 -r -I{} -P "$jobs" sh -c '{}'; }
# Ninja's own rules would first build every library the units depend on; running the steps' commands directly needs
# only what the sources include: the moc output of each target.
all="$(ninja -t targets all)"
sed -n 's/^\([^:]*_autogen\/timestamp\):.*/\1/p' <<<"$all" | sort -u |
  while read -r target; do printf '%s\0' "$(ninja -t commands -s "$target")"; done | run_all >/dev/null

# Each unit's flags (its command without dependency file and output) and its sources. The platform library is
# compiled file by file by every build: only its flags are taken, for its headers.
flags_of() { ninja -t commands -s "$1" | sed -E 's/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+//'; }
units="$(sed -n 's/^\([^:]*\/Unity\/unity_[^:]*\.o\):.*/\1/p' <<<"$all" | sort -u)"
{
  while read -r unit; do
    command="$(flags_of "$unit")"
    printf '%s\tunit\t%s\n' "${command% -c *}" "${command##* -c }"
    sed -n 's/^#include "\(.*\)"$/\1/p' "${command##* -c }" | grep -v "^$PWD/" | while read -r source; do
      printf '%s\tsource\t%s\t%s\n' "${command% -c *}" "$source" "${command##* -c }"
    done
  done <<<"$units"
  command="$(flags_of "$(grep -m 1 -o '^src/CMakeFiles/tarnwick_platform\.dir/platform/[^:]*\.o' <<<"$all")")"
  printf '%s\tflags\t%s\n' "${command% -c *}" "${command##* -c }"
} >"$work/targets"

# Every project file's includes, in order, and its headers (a file without `#pragma once` is a piece of the files
# that include it, not a header).
find "$root/src" "$root/tests" "$root/bench" \( -name '*.h' -o -name '*.cpp' \) -print | sort >"$work/files"
xargs -r grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' <"$work/files" >"$work/includes" || true
xargs -r grep -HEm 1 '^[[:space:]]*#[[:space:]]*include' <"$work/files" >"$work/firsts" || true
xargs -r grep -l '^#pragma once' <"$work/files" >"$work/headers.txt" || true

# What to parse, one line each: flags, the heads it reaches, and the unit ("U:"), the source ("S:") or the header
# ("H:"). A header that is no source's first include, or is one but reaches fewer heads than that source, is parsed
# alone, from a file of its own, with the flags of a source that includes it (else of the target that builds the
# files beside it).
awk -v root="$root" -v out="$work/headers" -v heads="$heads" -F '\t' '
  function resolve(file, line,   name, dir, bases, b) {
    if (match(line, /<[^>]+>/)) return "<" substr(line, RSTART + 1, RLENGTH - 2)
    if (!match(line, /"[^"]+"/)) return ""
    name = substr(line, RSTART + 1, RLENGTH - 2); dir = file; sub(/\/[^\/]*$/, "", dir)
    split(dir "|" root "/src|" root "/tests|" root "/bench", bases, "|")
    for (b = 1; b <= 4; ++b) if ((bases[b] "/" name) in known) return bases[b] "/" name
    return ""
  }
  function grepped(   file) { file = substr($0, 1, index($0, ":") - 1); line = substr($0, length(file) + 2); return file }
  FILENAME == ARGV[1] { known[$0] = 1; next }
  FILENAME == ARGV[2] { file = grepped(); name = resolve(file, line); if (name != "") includes[file] = includes[file] SUBSEP name; next }
  FILENAME == ARGV[3] { file = grepped(); first[file] = resolve(file, line); next }
  FILENAME == ARGV[4] { d = $3; sub(/\/[^\/]*$/, "", d); if (!(d in dirflags)) dirflags[d] = $1
    if ($2 == "unit") { units[++nunits] = $3; flags[$3] = $1 }
    if ($2 == "source") { sources[++nsources] = $3; flags[$3] = $1; unitof[$3] = $4 }
    next }
  FILENAME == ARGV[5] { header[$0] = 1; next }
  function reach(file, with,   n, names, i) {
    if (file in seen) return; seen[file] = 1
    if (file in header && !(file in includer)) includer[file] = with
    n = split(substr(includes[file], 2), names, SUBSEP)
    for (i = 1; i <= n; ++i) if (substr(names[i], 1, 1) == "<") reached[substr(names[i], 2)] = 1; else reach(names[i], with)
  }
  function headsOf(file, with,   h, set) {
    delete seen; delete reached; reach(file, with); set = ""
    for (h = 1; h <= nh; ++h) if (head[h] in reached) set = set (set == "" ? "" : "+") head[h]
    return set
  }
  END {
    nh = split(heads, head, " ")
    for (s = 1; s <= nsources; ++s) {
      file = sources[s]; set = headsOf(file, flags[file])
      for (h = 1; h <= nh; ++h) if (head[h] in reached) unitheads[unitof[file], h] = 1
      if (first[file] in header && headsOf(first[file], flags[file]) == set) checkedFirst[first[file]] = 1
      printf "%s\t%s\tS:%s\n", flags[file], set, file
    }
    for (u = 1; u <= nunits; ++u) {
      set = ""; for (h = 1; h <= nh; ++h) if ((units[u], h) in unitheads) set = set (set == "" ? "" : "+") head[h]
      printf "%s\t%s\tU:%s\n", flags[units[u]], set, units[u]
    }
    for (file in header) {
      if (file in checkedFirst) continue
      if (file in includer) with = includer[file]
      else { d = file; while (d != "" && !(d in dirflags)) sub(/\/?[^\/]*$/, "", d)
        if (d == "") { print "unity-check.sh: no target builds the files beside " file > "/dev/stderr"; failed = 1; continue }
        with = dirflags[d] }
      alone = substr(file, length(root) + 2); gsub(/\//, "_", alone); alone = out "/" alone ".cpp"
      if ((getline kept < alone) <= 0) { print "#include \"" file "\"" > alone }
      close(alone)
      printf "%s\t%s\tH:%s\n", with, headsOf(file, with), alone
    }
    exit failed
  }' "$work/files" "$work/includes" "$work/firsts" "$work/targets" "$work/headers.txt" >"$work/parses"

# The precompiled headers: per set of heads and of flags (the project's include folders aside, which the heads do not
# use), named by both, where enough parses can be given one; each parse is given the largest it may be given, or none.
awk -F '\t' -v min="$min_users" '
  { key = $1; gsub(/ -I[^ ]+/, "", key); keys[NR] = key; sets[NR] = $2; line[NR] = $1 "\t" $3
    if ($2 != "") ++users[key "\t" $2] }
  END {
    for (pair in users) if (users[pair] >= min) made[pair] = 1
    for (i = 1; i <= NR; ++i) {
      best = ""; size = 0
      for (pair in made) { split(pair, p, "\t"); c = split(p[2], parts, "+")
        if (p[1] == keys[i] && index("+" sets[i] "+", "+" p[2] "+") && c > size) { best = pair; size = c } }
      print (best == "" ? "\t" : best) "\t" line[i]
    }
  }' "$work/parses" >"$work/plan"
: >"$work/commands"
cut -f1,2 "$work/plan" | sort -u | while IFS=$'\t' read -r key set; do
  [ -n "$set" ] || continue
  pch="$work/heads-$(printf '%s %s' "$key" "$set" | cksum | cut -d' ' -f1).h"
  tr '+' '\n' <<<"$set" | sed 's/.*/#include <&>/' >"$pch"
  printf '%s -x c++-header %s -o %s.gch\0' "$key" "$pch" "$pch" >>"$work/commands"
  printf '%s\t%s\t%s\n' "$key" "$set" "$pch"
done >"$work/pchs"
run_all <"$work/commands"

# -Werror=invalid-pch: a precompiled header that does not fit is an error here, not a silent parse of its heads.
awk -F '\t' 'FILENAME == ARGV[1] { pch[$1 "\t" $2] = $3; next }
  { given = $2 == "" ? "" : " -Werror=invalid-pch -include " pch[$1 "\t" $2]
    printf "%s%s -fsyntax-only -c %s\n", $3, given, substr($4, 3) }' "$work/pchs" "$work/plan" >"$work/parses.sh"
if ! tr '\n' '\0' <"$work/parses.sh" | run_all; then
  echo "unity-check.sh: a file does not compile alone, or a target not as one unit (above). Alone: include what the" >&2
  echo "file uses itself. As one unit: give the clashing file-local names names of their own, or move a helper that" >&2
  echo "several files share into a header" >&2
  exit 1
fi
echo "unity-check.sh: $(grep -c $'\tunit\t' "$work/targets") targets compile as one unit each," \
  "$(grep -c $'\tsource\t' "$work/targets") sources alone and $(wc -l <"$work/headers.txt") headers first"
