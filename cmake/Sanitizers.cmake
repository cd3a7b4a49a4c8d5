option(KELVO_SANITIZE_THREAD "Build with ThreadSanitizer (only the thread-safety tests are built)" OFF)
if(KELVO_SANITIZE AND KELVO_SANITIZE_THREAD)
  message(FATAL_ERROR "KELVO_SANITIZE and KELVO_SANITIZE_THREAD cannot be combined: use separate build folders")
endif()

if(KELVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KELVO_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
