#!/usr/bin/env bash
# Runs one test executable whole (every case, in one process, as `build/dev/bin/test_run` with no filter runs it)
# in a shuffled order, under a bound against a hang, its whole output kept in a log. The order's seed is printed, so
# that a case which fails only after another can be run again in the same order (TEST_SEED=N picks the seed). On a failure it prints the output of the cases that
# failed; at the bound it stops the executable (TERM, then KILL a minute later) and names the case it was in, with that
# case's output so far. Exit code: 0 when every case passed.
# Usage: scripts/run-whole.sh EXECUTABLE LOG [BOUND_SECONDS]   (default bound: 900)
set -uo pipefail
exe="$1"
log="$2"
bound="${3:-900}"
name="$(basename "$exe")"

# GoogleTest takes seeds 1..99999 (0 would mean the clock's).
seed="${TEST_SEED:-$((RANDOM % 99999 + 1))}"
echo "run-whole: $name in a shuffled order, seed $seed (again: TEST_SEED=$seed, or --gtest_shuffle --gtest_random_seed=$seed)"

QT_QPA_PLATFORM=offscreen timeout --signal=TERM --kill-after=60 "$bound" "$exe" --gtest_shuffle \
  --gtest_random_seed="$seed" >"$log" 2>&1
rc=$?
[ "$rc" = 0 ] && exit 0

# The output of each case that failed, from its "[ RUN ]" to its "[  FAILED  ]", and the summary.
awk '
  $2 == "RUN" && $3 == "]" { buffer = ""; inCase = 1 }
  inCase { buffer = buffer $0 "\n" }
  $2 == "OK" && $3 == "]" { inCase = 0 }
  $2 == "SKIPPED" && $3 == "]" && inCase { inCase = 0 }
  $2 == "FAILED" && $3 == "]" && inCase { printf "%s", buffer; inCase = 0 }
  /^\[==========\] .* ran\./ { summary = 1 }
  summary { print }
' "$log"
# The case begun last that has not ended: the one a hang is in.
running="$(awk '
  $2 == "RUN" && $3 == "]" { running = $4 }
  ($2 == "OK" || $2 == "FAILED" || $2 == "SKIPPED") && $3 == "]" && $4 == running { running = "" }
  END { print running }
' "$log")"
if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
  if [ -n "$running" ]; then
    echo "--- the output of $running so far:"
    awk -v running="$running" '$2 == "RUN" && $3 == "]" && $4 == running { show = 1 } show' "$log" | tail -n 40
  fi
  echo "run-whole: $name did not end within ${bound}s, stopped in ${running:-no case (before the first or after the last)} (its output: $log)" >&2
else
  echo "run-whole: $name fails when run whole (seed $seed), exit code $rc${running:+, in $running} (its output: $log)" >&2
fi
exit 1
