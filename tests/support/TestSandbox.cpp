#include "support/TestSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo::testing {
namespace {
std::string& rootStorage() {
  static std::string r;
  return r;
}

std::vector<std::string>& madeRoots() {
  static std::vector<std::string> roots;
  return roots;
}
}  // namespace

const std::string& sandboxRoot() { return rootStorage(); }

void createSandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test sandbox");
  rootStorage() = pattern;
  madeRoots().push_back(pattern);
  setenv("KELVO_SANDBOX", pattern.c_str(), 1);
  Sandbox::setRoot(pattern);
  // The defaults an earlier test kept are written to its own sandbox; the
  // next use reads the new one's (none: a fresh installation).
  UserDefaults::resetStandardUserDefaultsForTesting();
  // The cookie store likewise.
  CookieStorage::resetSharedHTTPCookieStorageForTesting();
}

void removeSandbox() {
  // A write handed to the sandbox's writer would make its folders again.
  Files::waitForLaterWrites();
  std::error_code ec;
  for (const auto& root : madeRoots()) std::filesystem::remove_all(root, ec);
  madeRoots().clear();
}

std::string fixturePath(const std::string& relative) {
  return std::string(KELVO_TEST_FIXTURES_DIR) + "/" + relative;
}

}  // namespace kelvo::testing
