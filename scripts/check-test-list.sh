#!/usr/bin/env bash
# Checks CTest's list of tests in the build folder it runs in. Every test is given the TEST_BOUND_SCALE the configure
# step read, one value for all (its hang guard grows with CTest's bound of it). The window tests' second run exists,
# and each of its cases (Suite.Case@2x) runs at double scale (QT_SCALE_FACTOR=2, offscreen) with every label of its
# first run and "2x" (its first run is the test of the same command: a parameterized case's name carries its parameter's bytes,
# which differ between the two listings). The tests labelled "wayland" run under a Wayland compositor: window cases on
# that platform (QT_QPA_PLATFORM=wayland), end-to-end cases (also labelled e2e) of the program on a Wayland session
# (the suites named Wayland...); there are window cases, and every case of them carries the label. The runs at
# fractional scales (Suite.Case@1.5x ...) exist, and "-L fractional" selects them and only them: each runs at the
# QT_SCALE_FACTOR its name gives, which is not a whole number (offscreen, unless it is an end-to-end case on a display
# of its own), with the label "fractional" and every label of its first run where it has one. The window cases that
# run at every scale run on the compositor too, at every scale: Suite.Case@wayland (QT_SCALE_FACTOR=1) with every label
# of its first run, and Suite.Case@wayland@1.25x, @1.5x, @1.75x and @2x, each checked as the run at its scale is but
# on the Wayland platform. Exit code 1 names each case at fault. Usage: scripts/check-test-list.sh [CTEST]
set -euo pipefail
ctest="${1:-ctest}"
"$ctest" -N -V | awk '
  # The labels of its first run that the scaled run `name` lacks, as fault texts.
  function lacksFirstRunLabels(name,    fault, n, i, want) {
    fault = ""
    n = split(labelsOf[firstRun[commandOf[name]]], want, " ")
    for (i = 1; i <= n; i++)
      if (index(labelsOf[name], " " want[i] " ") == 0)
        fault = fault " lacks the label " want[i] " of its first run;"
    return fault
  }
  # The platform a window test runs on: a compositor for the runs named Suite.Case@wayland..., else offscreen.
  function platformOf(name) {
    return name ~ /@wayland(@|$)/ ? "wayland" : "offscreen"
  }
  /^[0-9]+: Test command: / { command = $0; sub(/^[0-9]+: /, "", command); env = ""; labels = "" }
  /^[0-9]+:  [A-Za-z_][A-Za-z0-9_]*=/ { env = env " " $2 " " }
  /^Labels: / { labels = " " substr($0, 9) " " }
  /^ +Test +#[0-9]+: / {
    name = $0
    sub(/^ +Test +#[0-9]+: /, "", name)
    envOf[name] = env
    labelsOf[name] = labels
    commandOf[name] = command
    if (name !~ /@/)
      firstRun[command] = name
  }
  END {
    scaled = 0
    fractional = 0
    bad = 0
    scale = ""
    for (name in envOf) {
      found = envOf[name]
      if (!match(found, / TEST_BOUND_SCALE=[0-9]+ /)) {
        print "check-test-list: " name ": no TEST_BOUND_SCALE in its environment [" found "]"
        bad++
        continue
      }
      found = substr(found, RSTART + 1, RLENGTH - 2)
      if (scale == "")
        scale = found
      else if (found != scale) {
        print "check-test-list: " name ": " found ", where others have " scale
        bad++
      }
    }
    for (name in envOf) {
      if (name !~ /@2x$/)
        continue
      scaled++
      fault = ""
      if (!(commandOf[name] in firstRun))
        fault = fault " no first run of the same command;"
      if (index(envOf[name], " QT_SCALE_FACTOR=2 ") == 0 || index(envOf[name], " QT_QPA_PLATFORM=" platformOf(name) " ") == 0)
        fault = fault " environment [" envOf[name] "] lacks QT_SCALE_FACTOR=2 or QT_QPA_PLATFORM=" platformOf(name) ";"
      if (index(labelsOf[name], " 2x ") == 0)
        fault = fault " no label 2x;"
      fault = fault lacksFirstRunLabels(name)
      if (fault != "") {
        print "check-test-list: " name ":" fault
        bad++
      }
    }
    for (name in envOf) {
      labelled = index(labelsOf[name], " fractional ") > 0
      if (!match(name, /@[0-9.]+x$/) || name ~ /@2x$/) {
        if (labelled) {
          print "check-test-list: " name ": labelled fractional, but not a run at a fractional scale (Suite.Case@1.5x)"
          bad++
        }
        continue
      }
      fractional++
      factor = substr(name, RSTART + 1, RLENGTH - 2)
      fault = ""
      if (factor + 0 == int(factor))
        fault = fault " " factor " is a whole number;"
      if (index(envOf[name], " QT_SCALE_FACTOR=" factor " ") == 0)
        fault = fault " environment [" envOf[name] "] lacks QT_SCALE_FACTOR=" factor ";"
      if (index(labelsOf[name], " e2e ") == 0 && index(envOf[name], " QT_QPA_PLATFORM=" platformOf(name) " ") == 0)
        fault = fault " environment [" envOf[name] "] lacks QT_QPA_PLATFORM=" platformOf(name) ";"
      if (!labelled)
        fault = fault " no label fractional;"
      if (commandOf[name] in firstRun)
        fault = fault lacksFirstRunLabels(name)
      if (fault != "") {
        print "check-test-list: " name ":" fault
        bad++
      }
    }
    if (fractional == 0) {
      print "check-test-list: no test runs at a fractional scale (no Suite.Case@1.5x)"
      exit 1
    }
    windows = 0
    sessions = 0
    westonRuns = 0
    for (name in envOf) {
      if (name !~ /@wayland$/)
        continue
      westonRuns++
      fault = ""
      if (!(commandOf[name] in firstRun))
        fault = fault " no first run of the same command;"
      else
        fault = fault lacksFirstRunLabels(name)
      if (index(envOf[name], " QT_QPA_PLATFORM=wayland ") == 0 || index(envOf[name], " QT_SCALE_FACTOR=1 ") == 0)
        fault = fault " environment [" envOf[name] "] lacks QT_QPA_PLATFORM=wayland or QT_SCALE_FACTOR=1;"
      n = split("1.25 1.5 1.75 2", factors, " ")
      for (i = 1; i <= n; i++)
        if (!((name "@" factors[i] "x") in envOf))
          fault = fault " no run at " factors[i] "x on the compositor (" name "@" factors[i] "x);"
      if (fault != "") {
        print "check-test-list: " name ":" fault
        bad++
      }
    }
    if (westonRuns == 0) {
      print "check-test-list: no window case runs on the compositor at every scale (no Suite.Case@wayland)"
      bad++
    }
    for (name in envOf) {
      onWayland = index(envOf[name], " QT_QPA_PLATFORM=wayland ") > 0
      session = name ~ /^Wayland/ && index(labelsOf[name], " e2e ") > 0
      if (index(labelsOf[name], " wayland ") == 0) {
        if (onWayland || session)
          print "check-test-list: " name ": runs under Wayland without the label wayland"
        bad += onWayland || session
        continue
      }
      if (session)
        sessions++
      else if (onWayland)
        windows++
      else {
        print "check-test-list: " name ": labelled wayland but runs on no Wayland compositor"
        bad++
      }
    }
    if (windows == 0) {
      print "check-test-list: -L wayland selects no window case"
      bad++
    }
    if (scaled == 0) {
      print "check-test-list: no test runs at double scale (no Suite.Case@2x)"
      exit 1
    }
    if (bad > 0)
      exit 1
    print "check-test-list: every test has " scale "; " scaled " cases run at double scale and " fractional \
      " at fractional scales, each with its labels; " windows + sessions " run under Wayland"
  }'
