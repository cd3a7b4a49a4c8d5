# Unity builds: every library compiles its sources in batches of
# KELVO_UNITY_BATCH_SIZE, and every test program its tests in batches of
# KELVO_UNITY_TEST_BATCH_SIZE, one unit per batch, which spares parsing the
# same headers and instantiating the same templates once per file (most of a
# cold build). The batch files include the sources by their path under src/
# or tests/ (not CMake's own unity files, which name them by absolute path),
# so that ccache still serves a fresh clone in another folder. A source with
# its own compile definitions or options, marked SKIP_UNITY_BUILD_INCLUSION,
# or named in KELVO_UNITY_ALONE, is compiled alone.
option(KELVO_UNITY_BUILD "Compile the libraries' and test programs' sources in batches" ON)
set(KELVO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch of a library")
set(KELVO_UNITY_TEST_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of a test program")
# Sources compiled alone, by their path in the project: each declares a
# helper, constant or alias of a name another source of its target declares
# too (in an unnamed namespace, or a namespace-scope alias that hides a
# library type), which clash in one unit. A source leaves the list once its
# names are its own.
set(KELVO_UNITY_ALONE
  src/account/AccountRegistration.cpp
  src/account/CookieManager.cpp
  src/account/activity/OperatingServiceNetImpl.cpp
  src/account/app/AppServiceNetImpl.cpp
  src/account/banner/BannerCenter.cpp
  src/account/binding/GetBindPhoneInfoService.cpp
  src/account/common/CommonService.cpp
  src/account/common/CommonServiceNetImpl.cpp
  src/account/operating/KXOperatingResourceManager.cpp
  src/account/relation/UserRelationService.cpp
  src/account/user/UserService.cpp
  src/account/user/UserServiceNetImpl.cpp
  src/capture/model/EmptyPhotoSource.cpp
  src/capture/photo/PhotoManager.cpp
  src/capture/quality/imgOper.cpp
  src/capture/voice/RecordAudioViewController.cpp
  src/daily/screen/MasterRoadViewController.cpp
  src/daily/screen/OperatingFullScreenAdViewController.cpp
  src/daily/screen/PracticeViewController.cpp
  src/daily/screen/RankingViewController.cpp
  src/daily/screen/WebDailyDetailViewController.cpp
  src/daily/view/PracticeOptionView.cpp
  src/daily/view/PracticeQuestionView.cpp
  src/foundation/log/LogUnfoldViewCell.cpp
  src/foundation/log/LogUnfoldViewController.cpp
  src/kit/input/KeyboardLift.cpp
  src/kit/input/UITextView70To704BugReslover.cpp
  src/kit/modal/KXStoreDialog.cpp
  src/kit/refresh/KXRefreshHeaderView.cpp
  src/photosearch/ask/QuestionViewController.cpp
  src/photosearch/search/SearchViewController.cpp
  src/photosearch/search/WebSearchViewController.cpp
  src/qa/legacy/QuestionService.cpp
  src/qa/legacy/QuestionServiceNetImpl.cpp
  src/settings/screen/notification/NotificationSettingViewController.cpp
  src/shell/app/AppDelegatePush.cpp
  src/shell/home/HomePageMessageView.cpp
  src/shell/home/HomePageViewController.cpp
  src/shell/main/FeatureViewController.cpp
  src/web/screen/KXWapBaseViewController.cpp
  src/web/screen/WapBrowserViewController.cpp
  src/web/screen/WapFullScreenViewController.cpp
  src/web/screen/WapTabBarViewController.cpp
  src/web/screen/WebStoreViewController.cpp
  src/web/screen/WebStoreWithoutCacheViewController.cpp
  tests/daily/view/RankViewsTest.cpp
  tests/settings/RegistrationTest.cpp
  tests/user/purchase/PurchaseViewTest.cpp
)

# kelvo_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per source folder; headers are included as
# "platform/foundation/RunLoop.h" relative to src/.
function(kelvo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE kelvo_warnings ${ARG_PRIVATE_LIBS})
  # Every library, for builds that must compile them all (the fuzz build).
  set_property(GLOBAL APPEND PROPERTY KELVO_LIBRARIES ${name})
  if(KELVO_UNITY_BUILD)
    # At the end of the folder, once its per-source properties are set.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kelvo_unity_batches ${name})")
  endif()
endfunction()

# kelvo_unity_batches(target [root batchSize])
# Replaces the target's C++ sources under root (src/ unless given) by batch
# files of batchSize sources (see above).
function(kelvo_unity_batches name)
  set(root "${PROJECT_SOURCE_DIR}/src")
  set(batchSize ${KELVO_UNITY_BATCH_SIZE})
  if(ARGC GREATER 1)
    set(root "${ARGV1}")
    set(batchSize ${ARGV2})
  endif()
  get_target_property(sources ${name} SOURCES)
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE)
    file(RELATIVE_PATH relative "${root}" "${path}")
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
    file(RELATIVE_PATH fromRoot "${PROJECT_SOURCE_DIR}" "${path}")
    if(fromRoot IN_LIST KELVO_UNITY_ALONE)
      set(alone TRUE)
    endif()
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
    if(inBatch EQUAL batchSize)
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
# process per test, and the check only names what a test left; a program
# joins the list once its tests leave nothing behind. A program of web view
# tests joins only once its tests pass together too: each of them starts
# and ends an engine, and most keep a process of their own for it.
# A program whose tests are slow sets KELVO_TESTS_PER_PROCESS_<program> to
# fewer, so that no process of it grows long.
# KELVO_TEST_PER_PROCESS=ON gives every test its own process everywhere.
option(KELVO_TEST_PER_PROCESS "Run every test in its own process" OFF)
set(KELVO_TESTS_PER_PROCESS 40 CACHE STRING "Tests per process where a program's tests run together")
set(KELVO_GROUPED_TEST_PROGRAMS
  account_lookup_tests
  account_session_tests
  account_tests
  account_user_tests
  analytics_tests
  app_tests
  capture_dictation_tests
  capture_tests
  community_screen_tests
  community_tests
  daily_activity_tests
  daily_detail_tests
  daily_feed_tests
  daily_operating_tests
  daily_practice_screen_tests
  daily_practice_view_tests
  daily_rank_tests
  daily_screens_tests
  daily_tests
  daily_view_tests
  daily_web_detail_tests
  daily_webview_tests
  discussion_tests
  fixture_server_tests
  foundation_tests
  kit_tests
  message_cells_tests
  message_counts_tests
  message_screens_tests
  messages_tests
  photosearch_ask_tests
  photosearch_bank_webview_tests
  photosearch_handler_tests
  photosearch_result_tests
  photosearch_result_webview_tests
  photosearch_search_tests
  photosearch_search_webview_tests
  photosearch_tests
  platform_device_tests
  platform_foundation_tests
  platform_hybrid_tests
  platform_media_tests
  platform_net_tests
  platform_speech_tests
  platform_uikit_tests
  platform_webview_tests
  qa_draft_tests
  qa_legacy_tests
  qa_service_tests
  qa_tests
  quality_kit_tests
  question_tests
  settings_recommend_tests
  settings_share_tests
  settings_tests
  shell_base_tests
  shell_tests
  social_screen_tests
  social_service_tests
  social_tests
  user_screen_tests
  user_tests
  web_bundled_pages_tests
  web_cache_tests
  web_cached_webview_tests
  web_hybrid_tests
  web_pages_tests
  web_screens_tests
  web_table_tests
)

# How long a test process may run before ctest ends it: the time measured
# for its program (KelvoTestTimes.cmake, the slowest process of the program
# in the sanitizer build with three at once on a busy machine) times
# KELVO_TEST_TIME_MARGIN, and never under KELVO_TEST_MINIMUM_TIMEOUT; a
# program not measured yet gets KELVO_TEST_UNMEASURED_TIMEOUT. The process
# is told its time (KELVO_TEST_TIMEOUT), so that the test main's watchdog
# names the test and its last wait just before ctest ends it.
include(${CMAKE_CURRENT_LIST_DIR}/KelvoTestTimes.cmake)
set(KELVO_TEST_TIME_MARGIN 5)
set(KELVO_TEST_MINIMUM_TIMEOUT 60)
set(KELVO_TEST_UNMEASURED_TIMEOUT 300)

# kelvo_test_timeout(program outVar)
function(kelvo_test_timeout name outVar)
  set(timeout ${KELVO_TEST_UNMEASURED_TIMEOUT})
  foreach(entry IN LISTS KELVO_TEST_SECONDS)
    if(entry MATCHES "^${name}=([0-9]+)$")
      math(EXPR timeout "${CMAKE_MATCH_1} * ${KELVO_TEST_TIME_MARGIN}")
      if(timeout LESS KELVO_TEST_MINIMUM_TIMEOUT)
        set(timeout ${KELVO_TEST_MINIMUM_TIMEOUT})
      endif()
    endif()
  endforeach()
  # ThreadSanitizer runs the code several times slower than the build the
  # times come from.
  if(KELVO_SANITIZE_THREAD)
    math(EXPR timeout "${timeout} * 3")
  endif()
  set(${outVar} ${timeout} PARENT_SCOPE)
endfunction()

# kelvo_test(name SOURCES ... LIBS ... [LABELS ...] [OWN_TESTS])
# One test program per test folder. Every process starts in a fresh
# temporary sandbox, and every test is checked for what it leaves behind
# (see tests/support/TestMain.cpp). With OWN_TESTS the caller adds the
# program's ctest tests itself (see kelvo_test_properties).
function(kelvo_test name)
  cmake_parse_arguments(ARG "OWN_TESTS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(KELVO_UNITY_BUILD)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kelvo_unity_batches ${name} \"${PROJECT_SOURCE_DIR}/tests\" ${KELVO_UNITY_TEST_BATCH_SIZE})")
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kelvo_test_support kelvo_warnings GTest::gmock)
  if(TARGET kelvo_test_screen_leftovers)
    target_link_libraries(${name} PRIVATE kelvo_test_screen_leftovers)
  endif()
  kelvo_link_without_pie(${name})
  # Tests read the built bundle (Info.plist, the scrambled lists).
  add_dependencies(${name} kelvo_bundle)
  if(ARG_OWN_TESTS)
    return()
  endif()
  kelvo_test_properties(${name} properties)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(KELVO_TEST_PER_PROCESS OR NOT name IN_LIST KELVO_GROUPED_TEST_PROGRAMS)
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
  set(perProcess ${KELVO_TESTS_PER_PROCESS})
  if(DEFINED KELVO_TESTS_PER_PROCESS_${name})
    set(perProcess ${KELVO_TESTS_PER_PROCESS_${name}})
  endif()
  math(EXPR shards "(${count} + ${perProcess} - 1) / ${perProcess}")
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
    set_tests_properties(${test} PROPERTIES ${properties}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard};GTEST_BRIEF=1")
  endforeach()
endfunction()

# kelvo_test_properties(program outVar)
# The ctest properties every test process of the program gets: its
# timeout, and the same told to the process for its watchdog.
function(kelvo_test_properties name outVar)
  kelvo_test_timeout(${name} timeout)
  set(${outVar} TIMEOUT ${timeout} ENVIRONMENT_MODIFICATION KELVO_TEST_TIMEOUT=set:${timeout} PARENT_SCOPE)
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
