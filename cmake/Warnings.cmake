add_library(kelvo_warnings INTERFACE)
target_compile_options(kelvo_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
# GCC 12's optimiser reports overlaps (-Wrestrict) inside std::string that
# cannot happen, wherever a literal is put before or assigned over a string
# (GCC bugs 105329 and 105651); each new such line of the client would warn
# again. The sanitizer build checks real overlaps as the tests run.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kelvo_warnings INTERFACE -Wno-restrict)
endif()
if(KELVO_WERROR)
  target_compile_options(kelvo_warnings INTERFACE -Werror)
endif()
