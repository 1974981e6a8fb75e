#!/usr/bin/env bash
# Formats the tracked C++ sources with the committed .clang-format.
# Usage: scripts/format.sh [FOLDER]           formats every tracked C++ file below FOLDER (the source folder) in place
#        scripts/format.sh --check [FOLDER]   names the files that would change and exits non-zero if there are any
set -euo pipefail
usage() { echo "usage: scripts/format.sh [--check] [FOLDER]" >&2; exit 2; }
mode=""
if [ "${1:-}" = --check ]; then
  mode=--check
  shift
fi
case "${1:-}" in -*) usage ;; esac
[ "$#" -le 1 ] || usage
cd "${1:-$(dirname "$0")/..}"
command -v clang-format >/dev/null || { echo "clang-format is missing: bash scripts/install-deps.sh" >&2; exit 2; }

git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "format.sh: $PWD is not in a git checkout" >&2; exit 2; }
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
if [ -z "$mode" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$(nproc)" clang-format -i --style=file
  exit 0
fi
# Each clang-format run checks a hundred files (starting one a file cost more than the checks themselves) and writes
# its report to a file of its own, so that the runs side by side never mix their lines. The check goes by each run's
# status: with -Werror a file that would change fails it, as does one that clang-format cannot read.
reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT
if ! printf '%s\0' "${files[@]}" | xargs -0 -r -n 100 -P "$(nproc)" bash -c '
    report="$(mktemp "$0/run.XXXXXX")" || exit 1
    clang-format --style=file --dry-run -Werror "$@" >"$report" 2>&1 || touch "$report.failed"' "$reports"; then
  echo "format.sh: the check could not run clang-format" >&2
  exit 1
fi
failed=0
: >"$reports/changed"
for marker in "$reports"/run.*.failed; do
  [ -e "$marker" ] || continue
  failed=1
  report="${marker%.failed}"
  # A file that would change is told in three lines: where, the line as it is, and a caret under the place. Any other
  # line, or none at all, is clang-format failing: the run's whole report is shown.
  if ! awk -v changed="$reports/changed" '
      skip > 0 { skip--; next }
      sub(/:[0-9]+:[0-9]+: error: code should be clang-formatted \[-Wclang-format-violations\]$/, "") {
        print >>changed
        skip = 2
        next
      }
      { other = 1 }
      END { exit other || NR == 0 }' "$report"; then
    cat "$report" >&2
    echo "format.sh: clang-format failed (above)" >&2
  fi
done
[ "$failed" = 0 ] && exit 0
changed="$(sort -u "$reports/changed")"
if [ -n "$changed" ]; then
  echo "$changed"
  echo "format.sh: $(wc -l <<<"$changed") file(s) differ from .clang-format; scripts/format.sh formats them" >&2
fi
exit 1
