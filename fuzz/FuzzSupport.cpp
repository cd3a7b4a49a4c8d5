#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/foundation/Sandbox.h"

namespace kelvo::fuzz {

const std::string& useScratchSandbox() {
  static const std::string root = [] {
    std::string made = (std::filesystem::temp_directory_path() / "kelvo-fuzz-XXXXXX").string();
    if (!mkdtemp(made.data())) std::abort();
    Sandbox::setRoot(made);
    // Removed at exit; a crash leaves it for the report.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Sandbox::root(), ignored);
    });
    return made;
  }();
  return root;
}

}  // namespace kelvo::fuzz
