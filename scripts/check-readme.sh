#!/usr/bin/env bash
# Runs every command the README gives (the lines of its ```sh blocks, a comment after " #"), and CONTRIBUTING.md's, in
# a cheap form that fails when the line no longer works, so that neither page can drift from the project:
#   bash scripts/NAME.sh ARGS    the script is there, parses, and takes ARGS (a preset, "whole")
#   cmake --preset P             P is a configure preset
#   cmake --build ARGS           run as it is: after the build there is nothing left to do
#   ctest ARGS                   ctest ARGS -N selects at least one test
#   build/dev/bin/test_X ARGS    the executable lists at least one case for ARGS (--gtest_list_tests)
#   cmake --install ARGS         installed into a scratch folder (DESTDIR), which is removed again
#   xargs ... < MANIFEST         the manifest the install wrote is there (nothing is removed)
# VAR=value and `taskset -c LIST` before a command are set aside. A line of any other form fails: give it a cheap form
# here. Needs the dev build (build/dev). Usage: scripts/check-readme.sh [PAGE...]   (default: README.md CONTRIBUTING.md)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$#" -gt 0 ] || set -- README.md CONTRIBUTING.md
failed=0
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-readme: $readme: \`$command\`: $*" >&2
  failed=1
}

presets() { cmake --list-presets=configure | sed -n 's/^ *"\([^"]*\)".*/\1/p'; }

# The command of one line, as words (quotes as the shell reads them), checked in its cheap form.
check() {
  local words=("$@")
  while [ "${#words[@]}" -gt 0 ] && [[ "${words[0]}" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    words=("${words[@]:1}")
  done
  if [ "${words[0]:-}" = taskset ] && [ "${words[1]:-}" = -c ]; then
    words=("${words[@]:3}")
  fi
  case "${words[0]:-} ${words[1]:-}" in
  "bash scripts/"*)
    local script="${words[1]}" arg="${words[2]:-}"
    [ -f "$script" ] || { fail "no $script"; return; }
    bash -n "$script" || { fail "$script does not parse"; return; }
    case "$script $arg" in
    "scripts/test.sh "?*) presets | grep -qx -- "$arg" || fail "$arg is not a preset" ;;
    "scripts/loaded-test.sh "?*) [ "$arg" = whole ] || [[ "$arg" =~ ^[0-9,-]+$ ]] || fail "loaded-test.sh takes no $arg" ;;
    esac
    ;;
  "cmake --preset")
    presets | grep -qx -- "${words[2]:-}" || fail "${words[2]:-} is not a configure preset"
    ;;
  "cmake --build")
    cmake "${words[@]:1}" >/dev/null || fail "does not build"
    ;;
  "cmake --install")
    DESTDIR="$scratch/install" cmake "${words[@]:1}" >/dev/null || fail "does not install into a scratch folder"
    rm -rf "$scratch/install"
    ;;
  "xargs "*)
    if ! [[ "$line" =~ \<\ *([^ ]+)$ ]] || ! [ -s "${BASH_REMATCH[1]}" ]; then
      fail "no manifest to read"
    fi
    ;;
  "ctest "*)
    local count
    count="$(ctest "${words[@]:1}" -N | sed -n 's/^Total Tests: //p')"
    [ "${count:-0}" -gt 0 ] || fail "selects no test"
    ;;
  "build/dev/bin/test_"*)
    [ -x "${words[0]}" ] || { fail "no ${words[0]}"; return; }
    QT_QPA_PLATFORM=offscreen "${words[@]}" --gtest_list_tests | grep -q '^  ' || fail "names no test case"
    ;;
  *)
    fail "no cheap form of this command is known to scripts/check-readme.sh"
    ;;
  esac
}

for readme in "$@"; do
  checked=0
  failed_before="$failed"
  failed=0
  while IFS= read -r line; do
    command="$(printf '%s' "$line" | sed 's/[[:space:]]\+#[[:space:]].*$//')"
    [ -n "${command// /}" ] || continue
    checked=$((checked + 1))
    # xargs splits the line as the shell would (quotes, backslashes), without running anything in it.
    mapfile -t words < <(printf '%s' "${command%%<*}" | xargs printf '%s\n')
    check "${words[@]}"
  done < <(awk '/^```sh$/ { inBlock = 1; next } /^```/ { inBlock = 0 } inBlock' "$readme")
  if [ "$checked" = 0 ]; then
    echo "check-readme: $readme gives no command in a \`\`\`sh block" >&2
    failed=1
  elif [ "$failed" = 0 ]; then
    echo "check-readme: the $checked commands of $readme work"
  fi
  [ "$failed_before" = 0 ] || failed=1
done
exit "$failed"
