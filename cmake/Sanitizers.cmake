option(KELVO_SANITIZE_FULL_DEBUG "Full debug information in the sanitizer build (line tables only otherwise)" OFF)
option(KELVO_SANITIZE_THREAD "Build with ThreadSanitizer (only the thread-safety tests are built)" OFF)
if(KELVO_SANITIZE AND KELVO_SANITIZE_THREAD)
  message(FATAL_ERROR "KELVO_SANITIZE and KELVO_SANITIZE_THREAD cannot be combined: use separate build folders")
endif()

if(KELVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables only: the sanitizers' reports still name file and line of
  # every frame, and the build writes and links a fraction of the debug
  # information (no types or locals: KELVO_SANITIZE_FULL_DEBUG keeps them
  # for stepping through in a debugger).
  if(NOT KELVO_SANITIZE_FULL_DEBUG)
    add_compile_options(-g1)
  endif()
endif()

if(KELVO_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Fuzz builds instrument every library for libFuzzer's coverage feedback; the
# fuzz targets themselves link the fuzzer's main (fuzz/CMakeLists.txt).
if(KELVO_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KELVO_BUILD_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
