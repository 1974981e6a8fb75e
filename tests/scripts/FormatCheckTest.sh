#!/usr/bin/env bash
# The format check goes by clang-format's status and names every file that strays from .clang-format, each exactly,
# every time: a tree of 400 small sources (four runs of clang-format side by side), a seventh of them misformatted in
# every run's share, is checked again and again; the same tree formatted passes, and a file clang-format cannot read
# fails it. Usage: tests/scripts/FormatCheckTest.sh [ROUNDS]   (default 5)
set -euo pipefail
rounds="${1:-5}"
source="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
failed=0
fail() {
  echo "FormatCheckTest: $*" >&2
  failed=1
}

cp "$source/.clang-format" "$tree/"
samples=(src/platform/CivilDate.cpp src/platform/Seam.h src/platform/FolderItemFaults.cpp)
: >"$work/expected"
for i in $(seq -w 0 399); do
  sample="${samples[$((10#$i % ${#samples[@]}))]}"
  name="s$i.${sample##*.}"
  cp "$source/$sample" "$tree/$name"
  if [ $((10#$i % 7)) = 0 ]; then
    # Every indented line and every assignment strays.
    sed -i -e 's/^    /  /' -e 's/ = /  =  /g' "$tree/$name"
    echo "$name" >>"$work/expected"
  fi
done
git -C "$tree" init -q
git -C "$tree" add .

check() { bash "$source/scripts/format.sh" --check "$tree" >"$work/out" 2>"$work/err"; }

for round in $(seq "$rounds"); do
  if check; then
    fail "round $round: a misformatted tree passed"
  fi
  if ! diff -u "$work/expected" "$work/out" >"$work/diff"; then
    fail "round $round: the files named differ from the misformatted ones (- not named, + named wrongly):"
    cat "$work/diff" >&2
  fi
  if grep -q "clang-format failed" "$work/err"; then
    fail "round $round: a failure of clang-format was told"
  fi
done

bash "$source/scripts/format.sh" "$tree"
if ! check || [ -s "$work/out" ]; then
  fail "the formatted tree failed the check:"
  cat "$work/out" "$work/err" >&2
fi

rm "$tree/s000.cpp"
if check || ! grep -q "clang-format failed" "$work/err"; then
  fail "a file clang-format cannot read did not fail the check as a failure of clang-format"
fi
[ "$failed" = 0 ] && echo "FormatCheckTest: every misformatted file named in each of $rounds rounds"
exit "$failed"
