#include "support/TestSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/foundation/Sandbox.h"

namespace kelvo::testing {
namespace {
std::string& rootStorage() {
  static std::string r;
  return r;
}
}  // namespace

const std::string& sandboxRoot() { return rootStorage(); }

void createSandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test sandbox");
  rootStorage() = pattern;
  setenv("KELVO_SANDBOX", pattern.c_str(), 1);
  Sandbox::setRoot(pattern);
}

void removeSandbox() {
  if (rootStorage().empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(rootStorage(), ec);
}

std::string fixturePath(const std::string& relative) {
  return std::string(KELVO_TEST_FIXTURES_DIR) + "/" + relative;
}

}  // namespace kelvo::testing
