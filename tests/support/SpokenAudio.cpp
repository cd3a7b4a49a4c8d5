#include "support/SpokenAudio.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/foundation/Files.h"
#include "support/TestSandbox.h"

extern char** environ;

namespace kelvo::testing {

std::string speakToWav(const std::string& text, const std::string& name) {
  const std::string folder = sandboxRoot() + "/tmp";
  EXPECT_TRUE(Files::createDirectory(folder).ok());
  const std::string path = folder + "/" + name;
  std::vector<std::string> args = {"espeak-ng", "-v", "en-us", "-w", path};
  if (text.rfind("<speak>", 0) == 0) args.push_back("-m");  // SSML, for pauses
  args.push_back(text);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Files::exists(path)) {
    ADD_FAILURE() << "espeak-ng could not say \"" << text << "\" (scripts/setup installs it)";
    return {};
  }
  return path;
}

double wavSeconds(const std::string& path) {
  auto bytes = Files::read(path);
  if (!bytes || bytes->size() < 44) return 0;
  const auto& b = *bytes;
  const unsigned rate = b[24] | (b[25] << 8) | (b[26] << 16) | (unsigned(b[27]) << 24);
  return rate ? static_cast<double>(b.size() - 44) / 2 / rate : 0;
}

}  // namespace kelvo::testing
