// The web engine's private X server on a machine where it is slow, fails or
// is missing: a server that names no display is started once more, and
// when none comes up the loader's error says why. Each case runs in a
// process of its own (the loader is process-wide) without a display, with
// a stand-in "Xvfb" first on PATH.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/uikit/WebEngineLoader.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// The real server, found on PATH before a test replaces PATH; empty when
// there is none.
std::string realServer() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / "Xvfb";
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A folder for PATH holding an "Xvfb" whose body is `script` (none when
// empty); every start adds a line to the folder's "starts".
fs::path fakeServerDir(const std::string& script) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("xserver-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!script.empty()) {
    const fs::path server = dir / "Xvfb";
    std::ofstream(server) << "#!/bin/sh\nPATH=/usr/bin:/bin\nstarts=" << (dir / "starts").string()
                          << "\necho start >> \"$starts\"\n"
                          << script << "\n";
    fs::permissions(server, fs::perms::owner_all);
  }
  return dir;
}

int startsOf(const fs::path& dir) {
  std::ifstream in(dir / "starts");
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// Runs the loader in a child with no display and the stand-in server;
// the child ends 0 when the error holds `error` (empty: the engine
// started) and the server was started `starts` times.
void expectStart(const std::string& script, double limitSeconds, const std::string& error, int starts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string real = realServer();
  EXPECT_EXIT(
      {
        const fs::path dir = fakeServerDir(script);
        ::setenv("PATH", dir.c_str(), 1);
        ::setenv("REAL_XVFB", real.c_str(), 1);
        ::unsetenv("DISPLAY");
        auto& loader = WebEngineLoader::shared();
        if (limitSeconds > 0) WebEngineLoader::setServerStartSeconds(limitSeconds);
        const bool started = loader.engine() != nullptr;
        std::fprintf(stderr, "error: %s; starts: %d\n", loader.lastError().c_str(), startsOf(dir));
        const bool asMeant = error.empty() ? started : !started && loader.lastError().find(error) != std::string::npos;
        testing::removeSandbox();
        std::_Exit(!asMeant ? 1 : startsOf(dir) != starts ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(WebEngineStart, AServerThatNamesNoDisplayIsNamedWithItsCause) {
  struct Row {
    const char* name;
    const char* script;  // empty: no Xvfb on PATH
    const char* error;
    int starts;
  } rows[] = {
      {"no server installed", "", "cannot start the X server for web pages: Xvfb is not installed (not found on PATH)",
       0},
      {"a server that exits", "exit 3",
       "cannot start the X server for web pages: Xvfb exited with status 3 before naming a display (started 2 times)",
       2},
      {"a server that never answers", "exec sleep 600",
       "cannot start the X server for web pages: Xvfb named no display within 1 s (started 2 times)", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    expectStart(row.script, 1, row.error, row.starts);
  }
}

// A server that fails its first start comes up on the second, and pages
// can show: whether it exited or hung past the limit.
TEST(WebEngineStart, AServerThatFailsItsFirstStartIsStartedAgain) {
  if (realServer().empty()) GTEST_SKIP() << "no Xvfb on PATH";
  const std::string secondRuns = "\n[ \"$(wc -l < \"$starts\")\" -ge 2 ] && exec \"$REAL_XVFB\" \"$@\"\n";
  expectStart(secondRuns + "exit 1", 0, "", 2);
  // Each start has 15 s: the first waits them out, and the real server has
  // room even on a busy machine.
  expectStart(secondRuns + "exec sleep 600", 15, "", 2);
}

}  // namespace
}  // namespace kelvo
