#!/usr/bin/env bash
# Formats the tracked C++ sources with the committed .clang-format.
# Usage: scripts/format.sh           formats every tracked C++ file in place
#        scripts/format.sh --check   lists the files that would change and exits non-zero if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
case "$mode" in
  "" | --check) ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null || { echo "clang-format is missing: bash scripts/install-deps.sh" >&2; exit 2; }

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
if [ -z "$mode" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$(nproc)" clang-format -i --style=file
  exit 0
fi
# A file would change when clang-format finds anything to replace in it: each clang-format run checks many files,
# as starting one a file cost more than the checks themselves. A file it cannot read or parse fails the check.
if ! report="$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 100 -P "$(nproc)" clang-format --style=file --dry-run 2>&1)"; then
  echo "$report" >&2
  echo "format.sh: clang-format failed (above)" >&2
  exit 1
fi
changed="$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted \[-Wclang-format-violations\]$/\1/p' \
  <<<"$report" | sort -u)"
if [ -n "$changed" ]; then
  echo "$changed"
  echo "format.sh: $(wc -l <<<"$changed") file(s) differ from .clang-format; scripts/format.sh formats them" >&2
  exit 1
fi
