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
  if(NOT sources)
    set(sources ${CMAKE_CURRENT_SOURCE_DIR}/Empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# One test executable per layer, each case a CTest test; files named *ThreadTest.cpp or *ThreadsTest.cpp form a
# second executable labelled "threads" (the set the ThreadSanitizer preset runs).
function(tarnwick_tests name dir)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  set(thread_sources ${sources})
  list(FILTER thread_sources INCLUDE REGEX "Threads?Test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "Threads?Test\\.cpp$")
  tarnwick_test_executable(${name} "${dir}" "${sources}" "${ARG_LINK}")
  tarnwick_test_executable(${name}_threads "threads" "${thread_sources}" "${ARG_LINK}")
endfunction()

function(tarnwick_test_executable name labels sources libs)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tarnwick_test_support ${libs})
  # Tests find the program's Resources/ beside them (support files, the ImageMagick policy), even when only the
  # test targets are built.
  add_dependencies(${name} tarnwick_resources)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${labels}")
endfunction()
