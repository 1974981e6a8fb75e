# One static library per source folder. Sources are collected from the folder so that adding a file needs no
# build edit; CONFIGURE_DEPENDS makes a new file show up at the next build.
function(tarnwick_layer name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  # A layer with no sources yet is an interface library, so the layers above it link the same way.
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# How long one test may run before CTest stops it as hung, in seconds: a bound on a hang, never on speed. A sound test
# takes a small part of it on a loaded two-core machine, and a test's own waits give up at their hang guard (two
# minutes) well before it. TARNWICK_SLOW_TEST_TIMEOUT is for the executables whose cases are processes or gigabytes
# of their own (the program end to end, the large pictures); a sanitizer build runs every test several times slower.
# TARNWICK_TEST_DISCOVERY_TIMEOUT bounds the listing of an executable's cases that CTest runs before its tests.
# TEST_BOUND_SCALE in the configure step's environment (a whole number, default 1) multiplies every bound, for a machine
# slower still; the tests are given it too, so that their hang guard grows with CTest's bound (scripts/test.sh scales
# its stages by the same variable).
set(TARNWICK_TEST_BOUND_SCALE 1)
if(DEFINED ENV{TEST_BOUND_SCALE} AND NOT "$ENV{TEST_BOUND_SCALE}" STREQUAL "")
  if(NOT "$ENV{TEST_BOUND_SCALE}" MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "TEST_BOUND_SCALE must be a whole number of 1 or more, not \"$ENV{TEST_BOUND_SCALE}\"")
  endif()
  set(TARNWICK_TEST_BOUND_SCALE "$ENV{TEST_BOUND_SCALE}")
endif()
math(EXPR TARNWICK_TEST_TIMEOUT "300 * ${TARNWICK_TEST_BOUND_SCALE}")
math(EXPR TARNWICK_SLOW_TEST_TIMEOUT "900 * ${TARNWICK_TEST_BOUND_SCALE}")
math(EXPR TARNWICK_TEST_DISCOVERY_TIMEOUT "120 * ${TARNWICK_TEST_BOUND_SCALE}")
if(TARNWICK_SANITIZE OR TARNWICK_TSAN)
  math(EXPR TARNWICK_TEST_TIMEOUT "${TARNWICK_TEST_TIMEOUT} * 4")
  math(EXPR TARNWICK_SLOW_TEST_TIMEOUT "${TARNWICK_SLOW_TEST_TIMEOUT} * 3")
endif()

# Makes each case of a test executable a CTest test, named Suite.Case and SUFFIX, with the environment and labels given
# (lists) besides the bound scale, and the bound TIMEOUT; a sixth argument, when given, is a GoogleTest filter of the
# cases to make. The lists are set by a file CTest reads after the listing: gtest_discover_tests flattens its
# PROPERTIES, so a list given there would lose all but its first element.
function(tarnwick_discover_tests target suffix environment labels timeout)
  set(filter)
  set(pattern)
  if(ARGC GREATER 5)
    set(pattern "${ARGV5}")
    set(filter TEST_FILTER "${pattern}")
  endif()
  # Two sets of one executable's cases with the same suffix are told apart by their filters.
  string(MAKE_C_IDENTIFIER "${target}${suffix}${pattern}" key)
  set(list_name "${key}_TESTS")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${TARNWICK_TEST_DISCOVERY_TIMEOUT} TEST_SUFFIX "${suffix}" ${filter}
    TEST_LIST ${list_name} PROPERTIES TIMEOUT ${timeout})
  list(APPEND environment "TEST_BOUND_SCALE=${TARNWICK_TEST_BOUND_SCALE}")
  set(properties_file "${CMAKE_CURRENT_BINARY_DIR}/${key}_properties.cmake")
  file(CONFIGURE OUTPUT "${properties_file}" @ONLY
    CONTENT "if(${list_name})\n  set_tests_properties(\${${list_name}} PROPERTIES ENVIRONMENT \"@environment@\" LABELS \"@labels@\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties_file}")
endfunction()

# One test executable per layer, each case a CTest test; files named *ThreadTest.cpp or *ThreadsTest.cpp form a
# second executable labelled "threads" (the set the ThreadSanitizer preset runs).
# GUI marks a window layer: its tests run a second time at QT_SCALE_FACTOR=2 (suffix "@2x"), so that the 2x
# member of every picture pair and the pixel geometry at double scale are checked too; its suites named *AtEveryScale
# (and the check that the toolkit takes the scale asked for) run at the fractional scales 1.25, 1.5 and 1.75 besides
# (suffix "@1.5x" ..., label "fractional"), where a point is not a whole number of device pixels. TIMEOUT: the bound of
# each of its tests, when not TARNWICK_TEST_TIMEOUT.
function(tarnwick_tests name dir)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "LINK" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${TARNWICK_TEST_TIMEOUT})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  set(thread_sources ${sources})
  list(FILTER thread_sources INCLUDE REGEX "Threads?Test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "Threads?Test\\.cpp$")
  tarnwick_test_executable(${name} "${dir}" "${sources}" "${ARG_LINK}" "${ARG_TIMEOUT}" ${ARG_GUI})
  tarnwick_test_executable(${name}_threads "threads" "${thread_sources}" "${ARG_LINK}" "${ARG_TIMEOUT}" ${ARG_GUI})
endfunction()

function(tarnwick_test_executable name labels sources libs timeout gui)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tarnwick_test_support ${libs})
  # Tests find the program's Resources/ beside them (support files, the ImageMagick policy), even when only the
  # test targets are built.
  add_dependencies(${name} tarnwick_resources)
  tarnwick_discover_tests(${name} "" "QT_QPA_PLATFORM=offscreen" "${labels}" ${timeout})
  if(gui)
    tarnwick_discover_tests(${name} "@2x" "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" "${labels};2x" ${timeout})
    foreach(scale 1.25 1.5 1.75)
      tarnwick_discover_tests(${name} "@${scale}x" "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}"
        "${labels};fractional" ${timeout} "*AtEveryScale.*:DoubleScale.*")
    endforeach()
    # The same suites on a compositor, at every scale (suffix "@wayland", "@wayland@1.5x" ..., label "wayland"
    # besides the scale's): the test main starts a weston of its own for each, so a window that cannot be shown on
    # Wayland fails there.
    foreach(scale 1 1.25 1.5 1.75 2)
      set(suffix "@wayland@${scale}x")
      set(scale_labels "${labels};wayland")
      if(scale STREQUAL 1)
        set(suffix "@wayland")
      elseif(scale STREQUAL 2)
        list(APPEND scale_labels 2x)
      else()
        list(APPEND scale_labels fractional)
      endif()
      tarnwick_discover_tests(${name} "${suffix}" "QT_QPA_PLATFORM=wayland;QT_SCALE_FACTOR=${scale}" "${scale_labels}"
        ${timeout} "*AtEveryScale.*:DoubleScale.*")
    endforeach()
  endif()
endfunction()
