# Unity builds: a library compiles its sources in batches of
# KELVO_UNITY_BATCH_SIZE, one unit per batch, which spares parsing the same
# headers once per file (most of a cold build). The batch files include the
# sources by their path under src/ (not CMake's own unity files, which name
# them by absolute path), so that ccache still serves a fresh clone in
# another folder. A source with its own compile definitions or options, or
# marked SKIP_UNITY_BUILD_INCLUSION, is compiled alone.
# Batched are the libraries in KELVO_UNITY_LIBRARIES: a library joins once
# its sources share a unit without clashing (two helpers or constants of one
# name in unnamed namespaces are the usual clash: rename or share them).
option(KELVO_UNITY_BUILD "Compile the listed libraries' sources in batches" ON)
set(KELVO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
set(KELVO_UNITY_LIBRARIES
  analytics
  capture_dictation
  capture_screens
  community
  daily
  discussion
  discussion_screens
  message_counts
  messages
  photosearch
  photosearch_bank
  photosearch_propose
  photosearch_result
  platform_device
  platform_foundation
  platform_hybrid
  platform_media
  platform_net
  platform_sdk
  platform_speech
  platform_uikit
  question_screens
  shell_base
  social
  social_screens
  user
  user_screens
  web
  web_cache
  web_table
)

# kelvo_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per source folder; headers are included as
# "platform/foundation/RunLoop.h" relative to src/.
function(kelvo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE kelvo_warnings ${ARG_PRIVATE_LIBS})
  if(KELVO_UNITY_BUILD AND name IN_LIST KELVO_UNITY_LIBRARIES)
    # At the end of the folder, once its per-source properties are set.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kelvo_unity_batches ${name})")
  endif()
endfunction()

# kelvo_unity_batches(target)
# Replaces the target's C++ sources under src/ by batch files (see above).
function(kelvo_unity_batches name)
  get_target_property(sources ${name} SOURCES)
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/src" "${path}")
    if(relative MATCHES "^\\.\\./")
      continue()
    endif()
    set(alone FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value "${source}" ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    if(NOT alone)
      list(APPEND batched "${source}|${relative}")
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(index 0)
  set(content "")
  set(inBatch 0)
  set(batchFiles "")
  foreach(entry IN LISTS batched)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 relative)
    string(APPEND content "#include \"${relative}\"\n")
    set_source_files_properties("${source}" PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR inBatch "${inBatch} + 1")
    if(inBatch EQUAL KELVO_UNITY_BATCH_SIZE)
      set(file "${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${index}.cpp")
      file(CONFIGURE OUTPUT "${file}" CONTENT "${content}" @ONLY)
      list(APPEND batchFiles "${file}")
      math(EXPR index "${index} + 1")
      set(content "")
      set(inBatch 0)
    endif()
  endforeach()
  if(inBatch GREATER 0)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${index}.cpp")
    file(CONFIGURE OUTPUT "${file}" CONTENT "${content}" @ONLY)
    list(APPEND batchFiles "${file}")
  endif()
  target_sources(${name} PRIVATE ${batchFiles})
  # GCC warns of a class in a header whose members use a type of an unnamed
  # namespace; in a batch, each source counts as a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${batchFiles} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
endfunction()

# How ctest runs the tests. A process per test costs a sanitizer program's
# start (most of a short test's time), so the programs whose tests pass
# together (KELVO_GROUPED_TEST_PROGRAMS) run theirs in one process per
# KELVO_TESTS_PER_PROCESS tests (gtest's shards), which ctest runs side by
# side; a failing shard's output names the failed tests. There the leftover
# check fails a test that leaves something behind. The other programs keep a
# process per test (the web engine's for good: each of their tests starts
# and ends an engine), and the check only names what a test left; a program
# joins the list once its tests leave nothing behind.
# KELVO_TEST_PER_PROCESS=ON gives every test its own process everywhere.
option(KELVO_TEST_PER_PROCESS "Run every test in its own process" OFF)
set(KELVO_TESTS_PER_PROCESS 40 CACHE STRING "Tests per process where a program's tests run together")
set(KELVO_GROUPED_TEST_PROGRAMS
  analytics_tests
  app_tests
  capture_dictation_tests
  capture_tests
  fixture_server_tests
  photosearch_result_tests
  photosearch_search_tests
  platform_device_tests
  platform_foundation_tests
  platform_media_tests
  platform_uikit_tests
  qa_draft_tests
  qa_legacy_tests
  qa_service_tests
  qa_tests
  quality_kit_tests
  shell_base_tests
  social_tests
  web_table_tests
)

# kelvo_test(name SOURCES ... LIBS ... [LABELS ...])
# One test program per test folder. Every process starts in a fresh
# temporary sandbox, and every test is checked for what it leaves behind
# (see tests/support/TestMain.cpp).
function(kelvo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kelvo_test_support kelvo_warnings GTest::gmock)
  if(TARGET kelvo_test_screen_leftovers)
    target_link_libraries(${name} PRIVATE kelvo_test_screen_leftovers)
  endif()
  kelvo_link_without_pie(${name})
  # Tests read the built bundle (Info.plist, the scrambled lists).
  add_dependencies(${name} kelvo_bundle)
  set(properties TIMEOUT 120)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(KELVO_TEST_PER_PROCESS OR NOT name IN_LIST KELVO_GROUPED_TEST_PROGRAMS
     OR "kelvo_webengine_leak_options" IN_LIST ARG_LIBS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties} ENVIRONMENT KELVO_LEFTOVERS=report)
    return()
  endif()
  # As many processes as the tests' count asks for, counted in the sources.
  set(count 0)
  foreach(source IN LISTS ARG_SOURCES)
    file(STRINGS "${source}" tests REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH tests found)
    math(EXPR count "${count} + ${found}")
  endforeach()
  math(EXPR shards "(${count} + ${KELVO_TESTS_PER_PROCESS} - 1) / ${KELVO_TESTS_PER_PROCESS}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(test ${name})
    if(shards GREATER 1)
      set(test ${name}/${shard})
    endif()
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES ${properties} TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard};GTEST_BRIEF=1")
  endforeach()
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
