#!/usr/bin/env bash
# Checks the two faults that the presets' unity builds hide:
# - every library, test and benchmark compiles as one single unit, as a unity build with every file of a target in one
#   batch does. The presets merge a folder's files eight at a time, so two file-local names that clash (`namespace { }`,
#   `static`, a `using namespace` at file level) break the build only once a new file happens to sort them into the
#   same batch; this finds every such clash at once, whatever the batches.
# - every source compiles alone, as a plain configure without unity batches (a packager's) compiles it, and every
#   header compiles as the first thing of a file (in the source that includes it first, else alone): in a batch a file
#   also sees what the files before it included, so one that forgot an include still builds there.
# What the builds named on the command line compile so themselves is left to them: each source they compile alone
# (a file kept out of the batches, and a target's only source) with the header it includes first, and each target
# they compile as one unit (a test target, a library of at most eight files, every library of the threads build).
# scripts/test.sh names the build that its next stage builds and the threads build of its last; with none named,
# everything is parsed here. Before it parses, the check proves from the builds' own commands that every source is
# compiled alone, every header first and every target as one unit somewhere, here or in a build named, and fails
# naming each file that would be so nowhere.
# Only parses (-fsyntax-only), with the flags that build/dev compiles each file with (configured when it is not): no
# objects, no links, no debug information, no optimisation. The costliest headers the files include (Qt's strings,
# objects, images, widgets and test kit, GoogleTest, Magick++) are parsed once into a few precompiled headers, and a
# file is given one first only when it reaches every header in it through its own includes (so nothing is declared
# for it that it would not see alone); a header checked first is given none that it does not reach itself, so no
# header leans on a precompiled one either. Not through ccache, which does not keep what a parse finds.
# Usage: scripts/unity-check.sh [BUILD[:TARGET,...]]...   (BUILD: a configured build folder; TARGETs: the targets of
#   it that are built, by default all)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
dev=build/dev
[ -f "$dev/build.ninja" ] || cmake --preset dev >/dev/null
work="$root/$dev/unity-check"
# The files that stand for the headers parsed alone and for the targets as one unit, and the precompiled headers.
mkdir -p "$work/headers" "$work/units"
# The heads: the costliest headers that many files include (more of them gain nothing measurable), each with the
# seconds that parsing it adds, measured once (Qt's own headers all begin with QtCore's, which costs 1.2 s more). The
# choice of precompiled headers rests on these figures, never what is checked.
heads="QString:0.1 QObject:0.05 QImage:0.2 QWidget:0.35 QTest:3.0 gtest/gtest.h:0.75 Magick++.h:0.9"
# Runs each command of a NUL-separated list, several at once; fails when any fails.
run_all() { xargs -0 -r -I{} -P "$jobs" sh -c '{}'; }

# The compile steps of a build (of its TARGETs, default all), one a line: the target's folder (the object's path up
# to its .dir, from the build folder), whether the step compiles a unity batch ("unit"), a project file alone ("alone")
# or a project file after a precompiled header forced in first ("forced": not alone), the step's flags (without
# dependency file, output, optimisation, debug level or forced header), and the file it compiles.
steps() {
  local build="$1"
  shift
  ninja -C "$build" -t commands "${@:-all}" | awk -v root="$root/" '
    / -c / {
      file = $0; sub(/.* -c /, "", file); sub(/ .*/, "", file)
      object = $0; sub(/.* -o /, "", object); sub(/ .*/, "", object)
      target = object; sub(/\.dir\/.*/, "", target)
      # The launcher, up to ccache (which may be started through `cmake -E env`), goes.
      flags = $0; sub(/ -o [^ ]+/, "", flags); sub(/ -c .*/, "", flags); sub(/^([^ ]* )*[^ ]*ccache /, "", flags)
      forced = gsub(/ -include [^ ]+| -Winvalid-pch/, "", flags)
      gsub(/ -MD| -MT [^ ]+| -MF [^ ]+| -O[0-9gsz]?| -g[0-9]?/, "", flags)
      if (file ~ /\/Unity\/unity_[^\/]*$/) kind = "unit"
      else if (index(file, root) != 1 || file ~ /_autogen\/|\/cmake_pch\.hxx\.cxx$/) next
      else kind = forced ? "forced" : "alone"
      printf "%s\t%s\t%s\t%s\n", target, kind, flags, file
    }'
}
# The sources of a unity batch, one a line.
batched() { sed -n 's/^#include "\(.*\)"$/\1/p' "$1"; }

# Each target's files and flags in build/dev, and what the builds named compile alone and as one unit.
all="$(ninja -C "$dev" -t targets all)"
steps "$dev" >"$work/dev-steps"
: >"$work/built"
for named in "$@"; do
  build="${named%%:*}"
  targets=()
  [ "$build" = "$named" ] || IFS=, read -r -a targets <<<"${named#*:}"
  [ -f "$build/build.ninja" ] || { echo "unity-check.sh: $build is not a configured build folder" >&2; exit 2; }
  steps "$build" "${targets[@]}" | while IFS=$'\t' read -r target kind flags file; do
    case "$kind" in
    alone) printf 'alone\t%s\n' "$file" ;;
    unit)
      sources="$(batched "$file" | sort)"
      printf 'unit\t%s\t%s\n' "$target" "$(paste -sd ' ' <<<"$sources")"
      # A batch of one source is that source compiled alone.
      [ "$(wc -l <<<"$sources")" != 1 ] || printf 'alone\t%s\n' "$sources"
      ;;
    esac
  done >>"$work/built"
done
# Ninja's own rules would first build every library the units depend on; running the steps' commands directly needs
# only what the sources include: the moc output of each target. The build after this check finds it made.
sed -n 's/^\([^:]*_autogen\/timestamp\):.*/\1/p' <<<"$all" | sort -u |
  while read -r target; do printf '%s\0' "cd $dev && $(ninja -C "$dev" -t commands -s "$target")"; done |
  run_all >/dev/null

# Per target of build/dev: its sources, in the order of its batches (which is the order of its sources in the build,
# as a unity build with one batch would take them: a file that sees the names of the files before it builds so), and
# the file that stands for all of its batched sources as one unit, where it has more than one.
sort -t $'\t' -k1,1 -k4,4V "$work/dev-steps" | while IFS=$'\t' read -r target kind flags file; do
  case "$kind" in
  unit) batched "$file" | while read -r source; do printf '%s\tsource\t%s\t%s\n' "$target" "$flags" "$source"; done ;;
  *) printf '%s\t%s\t%s\t%s\n' "$target" "$kind" "$flags" "$file" ;;
  esac
done >"$work/targets"
awk -F '\t' -v out="$work/units" '$2 == "source" { n[$1]++; list[$1] = list[$1] "#include \"" $4 "\"\n"; flags[$1] = $3 }
  END { for (t in n) if (n[t] > 1) {
    unit = t; gsub(/\//, "_", unit); unit = out "/" unit ".cxx"
    printf "%s", list[t] > unit; close(unit)
    printf "%s\tunit\t%s\t%s\n", t, flags[t], unit } }' "$work/targets" >"$work/wholes"

# Every project file's includes, in order, and its headers (a file without `#pragma once` is a piece of the files
# that include it, not a header).
find "$root/src" "$root/tests" "$root/bench" \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print | sort >"$work/files"
xargs -r grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' <"$work/files" >"$work/includes" || true
xargs -r grep -HEm 1 '^[[:space:]]*#[[:space:]]*include' <"$work/files" >"$work/firsts" || true
xargs -r grep -l '^#pragma once' <"$work/files" >"$work/headers.txt" || true

# What to parse, one line each: flags, the heads it reaches, and the unit ("U:"), the source ("S:") or the header
# ("H:"). What a build named compiles alone is not parsed, nor is a target that one of them compiles as one unit (a
# batch holding every batched source of it); a header that a source compiled alone there includes first is checked
# there. A header that is no source's first include, or is one but reaches fewer heads than that source, is parsed
# alone, from a file of its own, with the flags of a source that includes it (else of the target that builds the
# files beside it). Then the proof: every source compiled alone, every header first and every target as one unit,
# here or in a build named; else the files are named and nothing is parsed.
awk -v root="$root" -v out="$work/headers" -v heads="$(sed 's/:[0-9.]*//g' <<<"$heads")" -v ran="$*" -F '\t' '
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
  FILENAME == ARGV[4] { d = $4; sub(/\/[^\/]*$/, "", d); if (!(d in dirflags)) dirflags[d] = $3
    sources[++nsources] = $4; flags[$4] = $3; if ($2 == "source") batchedIn[$4] = $1
    next }
  FILENAME == ARGV[5] { units[++nunits] = $1; unitfile[$1] = $4; flags[$4] = $3; next }
  FILENAME == ARGV[6] { if ($1 == "alone") builtAlone[$2] = 1
    if ($1 == "unit") { builtUnits[$2] = builtUnits[$2] SUBSEP FNR; n = split($3, names, " ")
      for (i = 1; i <= n; ++i) inBuiltUnit[FNR, names[i]] = 1 }
    next }
  FILENAME == ARGV[7] { header[$0] = 1; next }
  function reach(file, with,   n, names, i) {
    if (file in seen) return; seen[file] = 1
    if (file in header && !(file in includer)) includer[file] = with
    n = split(substr(includes[file], 2), names, SUBSEP)
    for (i = 1; i <= n; ++i) if (substr(names[i], 1, 1) == "<") reached[substr(names[i], 2)] = 1; else reach(names[i], with)
  }
  function headsOf(file, with,   h, set) {
    delete seen; delete reached; reach(file, with); set = ""
    for (h = 1; h <= nh; ++h) if (head[h] in reached) set = set (set == "" ? "" : ",") head[h]
    return set
  }
  function nowhere(what, file) { print "unity-check.sh: " file " is " what " nowhere" > "/dev/stderr"; failed = 1 }
  END {
    nh = split(heads, head, " ")
    for (s = 1; s <= nsources; ++s) {
      file = sources[s]
      if (file in builtAlone) { if (first[file] in header) checkedFirst[first[file]] = 1; ++left["sources"]; continue }
      # The first source that includes a header first checks that header first too: it is given no heads beyond
      # those the header reaches.
      if (first[file] in header && !(first[file] in checkedFirst)) { set = headsOf(first[file], flags[file]); checkedFirst[first[file]] = 1 }
      else set = headsOf(file, flags[file])
      parses[++nparses] = flags[file] "\t" set "\tS:" file; ++here["sources alone"]
    }
    for (u = 1; u <= nunits; ++u) {
      # Whole where one batch built there holds every batched source of the target.
      whole = 0; nb = split(substr(builtUnits[units[u]], 2), batches, SUBSEP)
      for (b = 1; b <= nb && !whole; ++b) {
        whole = 1
        for (s = 1; s <= nsources; ++s) if (batchedIn[sources[s]] == units[u] && !((batches[b], sources[s]) in inBuiltUnit)) whole = 0
      }
      if (whole) { ++left["targets"]; continue }
      unitheads = ""
      for (s = 1; s <= nsources; ++s) if (batchedIn[sources[s]] == units[u]) unitheads = unitheads "," headsOf(sources[s], flags[sources[s]])
      set = ""; for (h = 1; h <= nh; ++h) if (index(unitheads ",", "," head[h] ",")) set = set (set == "" ? "" : ",") head[h]
      parses[++nparses] = flags[unitfile[units[u]]] "\t" set "\tU:" unitfile[units[u]]; ++here["targets as one unit"]
    }
    for (file in header) {
      if (file in checkedFirst) continue
      if (file in includer) with = includer[file]
      else { d = file; while (d != "" && !(d in dirflags)) sub(/\/?[^\/]*$/, "", d)
        if (d == "") { nowhere("compiled", file); continue }
        with = dirflags[d] }
      alone = substr(file, length(root) + 2); gsub(/\//, "_", alone); alone = out "/" alone ".cpp"
      if ((getline kept < alone) <= 0) { print "#include \"" file "\"" > alone }
      close(alone)
      parses[++nparses] = with "\t" headsOf(file, with) "\tH:" alone; ++here["headers alone"]
    }
    # The proof, on the files themselves: each source and each header of the tree, and each target of build/dev.
    for (file in known) if (file ~ /\.(cpp|c)$/ && !(file in flags) && !(file in builtAlone)) nowhere("compiled alone", file)
    if (failed) exit 1
    for (p = 1; p <= nparses; ++p) print parses[p]
    printf "parsed here: %d targets as one unit, %d sources alone, %d headers alone", here["targets as one unit"],
      here["sources alone"], here["headers alone"] > "/dev/stderr"
    if (ran != "") printf "; left to %s: %d targets as one unit, %d sources alone with the headers they include first",
      ran, left["targets"], left["sources"] > "/dev/stderr"
    print "" > "/dev/stderr"
  }' "$work/files" "$work/includes" "$work/firsts" "$work/targets" "$work/wholes" "$work/built" "$work/headers.txt" \
  >"$work/parses" 2>"$work/summary" || { cat "$work/summary" >&2; exit 1; }

# The precompiled headers. A parse may be given one whose heads it reaches every one of, made with flags that declare
# the same for those heads: its own without the include folders (each head is found in the same place from every
# one), the project's macros, and Qt's module macros unless QtTest is among the heads (only QtTest's headers read
# them); GCC checks what is left when the header is used. Which to make is chosen greedily, each time the set of
# heads and flags that saves its parses the most beyond what making it costs (about 3.3 times a parse of its heads),
# until none saves more; each parse is given the one that saves it the most.
: >"$work/heads-list"
awk -F '\t' -v heads="$heads" -v out="$work/heads-" '
  # The flags a header of the heads in set is made with: a macro it is made with must be defined alike where it is
  # used, one that it is not made with may be defined there.
  function making(flags, set) {
    gsub(/ -I[^ ]+| -DTARNWICK_[^ ]+/, "", flags)
    if (!index("," set ",", ",QTest,")) gsub(/ -DQT_[A-Z]+_LIB| -DQT_TESTCASE_[^ ]+/, "", flags)
    return flags
  }
  function key(flags, set) { flags = making(flags, set); gsub(/ -isystem [^ ]+/, "", flags); return flags }
  function seconds(set,   n, parts, i, s, qt) {
    n = split(set, parts, ","); s = 0; qt = 0
    for (i = 1; i <= n; ++i) { s += weight[parts[i]]; if (parts[i] ~ /^Q/) qt = 1 }
    return s + 1.2 * qt
  }
  # What a parse of the heads saves with them precompiled: all of it but reading them in.
  function saves(set,   parts) { return seconds(set) - 0.15 - 0.05 * split(set, parts, ",") }
  function within(set, of,   n, parts, i) {
    n = split(set, parts, ","); for (i = 1; i <= n; ++i) if (!index("," of ",", "," parts[i] ",")) return 0
    return 1
  }
  BEGIN { nh = split(heads, pairs, " "); for (h = 1; h <= nh; ++h) { split(pairs[h], hw, ":"); weight[hw[1]] = hw[2] } }
  { flags[NR] = $1; file[NR] = $3; group[NR] = $1 "\t" $2
    if ($2 == "" || group[NR] in size) { size[group[NR]] += 1; next }
    size[group[NR]] = 1; gset[group[NR]] = $2; gflags[group[NR]] = $1
    # Every subset of the heads, in their order, is a candidate for the parses of this group.
    n = split($2, parts, ",")
    for (mask = 1; mask < 2 ^ n; ++mask) {
      c = ""; m = mask
      for (i = 1; i <= n; ++i) { if (m % 2) c = c (c == "" ? "" : ",") parts[i]; m = int(m / 2) }
      k = key($1, c) "\t" c
      if (!(k in maker)) { maker[k] = $1; cset[k] = c }
    }
  }
  END {
    for (;;) {
      best = ""; most = 0.5
      for (k in cset) {
        if (k in made) continue
        gain = -(3.3 * seconds(cset[k]) + 0.5); s = saves(cset[k])
        for (g in gset)
          if (s > saved[g] && key(gflags[g], cset[k]) "\t" cset[k] == k && within(cset[k], gset[g])) gain += size[g] * (s - saved[g])
        if (gain > most) { most = gain; best = k }
      }
      if (best == "") break
      made[best] = 1; s = saves(cset[best])
      for (g in gset)
        if (s > saved[g] && key(gflags[g], cset[best]) "\t" cset[best] == best && within(cset[best], gset[g])) { saved[g] = s; given[g] = best }
    }
    # Only the headers some parse is given are made: one chosen later may have taken every parse of an earlier one.
    for (g in given) if (!(given[g] in name)) {
      k = given[g]; pch = out sprintf("%d", length(name) + 1) ".h"; name[k] = pch
      printf "%s\t%s\n", making(maker[k], cset[k]), cset[k] > (out "list")
    }
    for (i = 1; i <= NR; ++i) print (group[i] in given ? name[given[group[i]]] : "") "\t" flags[i] "\t" file[i]
  }' "$work/parses" >"$work/plan"
rm -f "$work"/heads-*.h "$work"/heads-*.gch
: >"$work/commands"
n=0
while IFS=$'\t' read -r flags set; do
  pch="$work/heads-$((n += 1)).h"
  tr ',' '\n' <<<"$set" | sed 's/.*/#include <&>/' >"$pch"
  printf '%s -x c++-header %s -o %s.gch\0' "$flags" "$pch" "$pch" >>"$work/commands"
done <"$work/heads-list"
run_all <"$work/commands"

# -Werror=invalid-pch: a precompiled header that does not fit is an error here, not a silent parse of its heads.
awk -F '\t' '{ given = $1 == "" ? "" : " -Werror=invalid-pch -include " $1
    printf "%s%s -fsyntax-only -c %s\n", $2, given, substr($3, 3) }' "$work/plan" >"$work/parses.sh"
if ! tr '\n' '\0' <"$work/parses.sh" | (cd "$dev" && run_all); then
  echo "unity-check.sh: a file does not compile alone, or a target not as one unit (above). Alone: include what the" >&2
  echo "file uses itself. As one unit: give the clashing file-local names names of their own, or move a helper that" >&2
  echo "several files share into a header" >&2
  exit 1
fi
echo "unity-check.sh: every target compiles as one unit, every source alone and every header first ($(cat "$work/summary"))"
