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
# A file would change when clang-format's output differs from it; the files are compared several at a time.
changed="$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 20 -P "$(nproc)" sh -c \
  'for f; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' sh | sort)"
if [ -n "$changed" ]; then
  echo "$changed"
  echo "format.sh: $(wc -l <<<"$changed") file(s) differ from .clang-format; scripts/format.sh formats them" >&2
  exit 1
fi
