// Functions of a shared library the process opens only when a feature first
// needs it: a library that drags in dozens of others (the movie decoder's,
// the speech decoder's) would otherwise be mapped and relocated by every
// launch, though most runs never use it.
#pragma once

#include <type_traits>

#include <dlfcn.h>

namespace kelvo {

// Opens `soname` for its own symbols only (null when it is not installed).
inline void* openLateLibrary(const char* soname) { return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// Fills function pointers from opened libraries and remembers whether every
// one was found; a null library finds nothing.
class LateSymbols {
 public:
  template <typename Function>
  void bind(void* library, const char* name, Function& function) {
    static_assert(std::is_pointer_v<Function>);
    function = library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
    found_ = found_ && function != nullptr;
  }
  bool allFound() const { return found_; }

 private:
  bool found_ = true;
};

}  // namespace kelvo
