// The host's private X server and the web engine's processes end with the
// host however it ends: at the end of a run that showed a page (the host
// leaves with _Exit, past any atexit stop), after a failed script step, and
// when it is killed with SIGINT or SIGTERM. The test process takes the
// host's orphans (a child subreaper), so it counts what the host left behind
// and no one else's servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FreePort.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "support/TestSandbox.h"

extern char** environ;

namespace kelvo::host {
namespace {

struct Process {
  pid_t pid;
  std::string name;
};

// The live processes whose parent is `parent` (this process's zombies are
// reaped).
std::vector<Process> children(pid_t parent = ::getpid()) {
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<Process> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != 'Z') found.push_back({pid, line.substr(open + 1, close - open - 1)});
  }
  ::closedir(proc);
  return found;
}

std::size_t countNamed(const std::vector<Process>& processes, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(processes.begin(), processes.end(), [&](const Process& p) {
    return p.name.rfind(prefix, 0) == 0;
  }));
}

// The X servers and engine processes this test's hosts left running.
std::string leftovers() {
  std::string text;
  for (const auto& p : children()) text += std::to_string(p.pid) + " " + p.name + "\n";
  return text;
}

bool nothingLeft() {
  const auto left = children();
  return countNamed(left, "Xvfb") == 0 && countNamed(left, "WebKit") == 0;
}

class HostExit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

  HostExit() {
    script = Sandbox() + "/exit.script";
    output = Sandbox() + "/exit.out";
  }

  static std::string Sandbox() { return testing::sandboxRoot(); }

  // Starts the host on `scriptText`, without a display of its own, so that
  // it starts a private X server for the page; `pathFirst`, when given,
  // comes first on its PATH.
  pid_t start(const std::string& scriptText, const std::string& pathFirst = "") {
    const std::string port = std::to_string(freePort());
    std::string text = scriptText;
    for (auto at = text.find("PORT"); at != std::string::npos; at = text.find("PORT", at)) text.replace(at, 4, port);
    EXPECT_TRUE(Files::writeAtomically(script, Bytes(text.begin(), text.end())).ok());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (output + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string sandbox = Sandbox() + "/host-" + std::to_string(++runs);
    std::vector<std::string> args = {KELVO_HOST_EXECUTABLE, "--sandbox", sandbox, "--demo-port", port,
                                     "--script", script,
                                     // The failing step need not wait long to fail.
                                     "--step-wait", "2"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string variable = *e;
      if (variable.rfind("DISPLAY=", 0) == 0) continue;
      environment.push_back(!pathFirst.empty() && variable.rfind("PATH=", 0) == 0
                                ? "PATH=" + pathFirst + ":" + variable.substr(5)
                                : variable);
    }
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, KELVO_HOST_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  std::string printed() const {
    auto text = Files::readText(output);
    auto err = Files::readText(output + ".err");
    return (text.ok() ? *text : "") + (err.ok() ? *err : "");
  }

  // Waits until the host has printed `text`.
  bool waitForOutput(const std::string& text) {
    return RunLoop::main().runUntil([&] { return printed().find(text) != std::string::npos; }, 120);
  }

  int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  std::string script, output;
  int runs = 0;
};

// A page in the browser, then a step that waits.
constexpr const char* kShowsAPage =
    "command KXCommand://Switch?className=WapBrowserViewController&type=0&args={\"key_web_url\":"
    "\"http://127.0.0.1:PORT/demo/question/1.html\"}\n"
    "wait 3\n";

// One way the host ends: by itself (signal 0) with its exit code, or
// killed by the signal. Each runs in a process of its own.
struct HowItEnds {
  const char* name;
  std::string script;
  int signal;
  int exitCode;
};

void PrintTo(const HowItEnds& row, std::ostream* out) { *out << row.name; }

class HostExitEnding : public HostExit, public ::testing::WithParamInterface<HowItEnds> {};

TEST_P(HostExitEnding, TheXServerAndTheEngineEndWithTheHost) {
  const HowItEnds& row = GetParam();
  ASSERT_TRUE(nothingLeft()) << leftovers();
  const pid_t host = start(row.script);
  ASSERT_GT(host, 0);
  // The page's step ran: the X server and the engine are up.
  ASSERT_TRUE(waitForOutput("> 2: wait")) << printed();
  EXPECT_EQ(countNamed(children(host), "Xvfb"), 1u) << "the host runs its own X server";
  if (row.signal) ::kill(host, row.signal);
  const int status = finish(host);
  if (row.signal) {
    EXPECT_TRUE(WIFSIGNALED(status)) << printed();
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << printed();
    EXPECT_EQ(WEXITSTATUS(status), row.exitCode) << printed();
  }
  EXPECT_TRUE(RunLoop::main().runUntil(nothingLeft, 30)) << leftovers();
}

INSTANTIATE_TEST_SUITE_P(
    HoweverItEnds, HostExitEnding,
    ::testing::Values(HowItEnds{"ARunThatEnds", kShowsAPage, 0, 0},
                      HowItEnds{"AFailedStep", std::string(kShowsAPage) + "tap 没有这个按钮\n", 0, 1},
                      HowItEnds{"SIGTERM", std::string(kShowsAPage) + "wait 300\n", SIGTERM, 0},
                      HowItEnds{"SIGINT", std::string(kShowsAPage) + "wait 300\n", SIGINT, 0}),
    [](const ::testing::TestParamInfo<HowItEnds>& info) { return std::string(info.param.name); });

// An X server that cannot start is told once on the host's own standard
// error, with its cause, and the step waiting on the page fails naming it.
TEST_F(HostExit, AnXServerThatCannotStartIsToldOnceAndFailsTheStepWaitingOnAPage) {
  const std::string bin = Sandbox() + "/failing-xserver";
  ASSERT_TRUE(Files::createDirectory(bin).ok());
  const std::string server = "#!/bin/sh\nexit 1\n";
  ASSERT_TRUE(Files::writeAtomically(bin + "/Xvfb", Bytes(server.begin(), server.end())).ok());
  ASSERT_EQ(::chmod((bin + "/Xvfb").c_str(), 0755), 0);
  const pid_t host = start(std::string(kShowsAPage) + "wait-for 没有这一句 3\n", bin);
  ASSERT_GT(host, 0);
  const int status = finish(host);
  ASSERT_TRUE(WIFEXITED(status)) << printed();
  EXPECT_EQ(WEXITSTATUS(status), 1) << printed();
  auto err = Files::readText(output + ".err");
  ASSERT_TRUE(err.ok());
  const std::string cause =
      "cannot start the X server for web pages: Xvfb exited with status 1 before naming a display (started 2 times)";
  const std::string told = "kelvo: web pages cannot show: " + cause + "\n";
  const auto first = err->find(told);
  EXPECT_NE(first, std::string::npos) << *err;
  EXPECT_EQ(err->find(told, first + 1), std::string::npos) << "told once: " << *err;
  EXPECT_NE(err->find("line 3: waited 3 s for \"没有这一句\" to show; no web page can show: " + cause), std::string::npos)
      << *err;
}

}  // namespace
}  // namespace kelvo::host
