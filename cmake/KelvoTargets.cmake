# kelvo_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per source folder; headers are included as
# "platform/foundation/RunLoop.h" relative to src/.
function(kelvo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE kelvo_warnings ${ARG_PRIVATE_LIBS})
endfunction()

# kelvo_test(name SOURCES ... LIBS ... [LABELS ...])
# One test program per test folder; ctest runs each test in its own process, in
# a fresh temporary sandbox (see tests/support/TestMain.cpp).
function(kelvo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kelvo_test_support kelvo_warnings GTest::gmock)
  kelvo_link_without_pie(${name})
  # Tests read the built bundle (Info.plist, the scrambled lists).
  add_dependencies(${name} kelvo_bundle)
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# kelvo_link_without_pie(target)
# Sanitizer builds start a process per test: a position-independent program of
# that size spends most of its start relocating itself, so test and benchmark
# programs there are linked at a fixed address (the objects stay as they are).
function(kelvo_link_without_pie name)
  if(KELVO_SANITIZE)
    target_link_options(${name} PRIVATE -no-pie)
  endif()
endfunction()
