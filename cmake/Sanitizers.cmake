option(KELVO_SANITIZE_THREAD "Build with ThreadSanitizer (only the thread-safety tests are built)" OFF)
if(KELVO_SANITIZE AND KELVO_SANITIZE_THREAD)
  message(FATAL_ERROR "KELVO_SANITIZE and KELVO_SANITIZE_THREAD cannot be combined: use separate build folders")
endif()

if(KELVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC leaves a real cast to an integer that cannot hold it out of
  # "undefined": outside data (a page's number, a file's sample rate) must
  # not reach such a cast unchecked, and this makes the tests stop on one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
    add_link_options(-fsanitize=float-cast-overflow)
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
