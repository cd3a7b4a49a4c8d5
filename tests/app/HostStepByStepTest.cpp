// The host program as a person works it from a terminal: steps typed on
// standard input run one by one as they come, and a mistake on the command
// line is told in one line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FreePort.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "support/TestSandbox.h"

extern char** environ;

namespace kelvo::host {
namespace {

// How long the host may take to show what a test waits for: a launch on a
// busy machine.
constexpr double kPatience = 120;

class HostTyped : public ::testing::Test {
 protected:
  HostTyped() : output(testing::sandboxRoot() + "/host.out") {}

  ~HostTyped() override {
    if (input >= 0) ::close(input);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
  }

  // Starts the host with `flags`, its standard input a pipe this test
  // writes to (input) and its standard output and error in files.
  void start(const std::vector<std::string>& flags) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (output + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {KELVO_HOST_EXECUTABLE};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(::posix_spawn(&pid, KELVO_HOST_EXECUTABLE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    input = pipeEnds[1];
  }

  void type(const std::string& lines) {
    ASSERT_EQ(::write(input, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }

  // Ends the input, as Ctrl-D does, and answers the host's exit code.
  int endInput() {
    ::close(input);
    input = -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string printed() const { return read(output); }
  std::string errors() const { return read(output + ".err"); }

  bool waitFor(const std::function<bool()>& condition) { return RunLoop::main().runUntil(condition, kPatience); }

  static std::string read(const std::string& path) {
    auto text = Files::readText(path);
    return text.ok() ? *text : "";
  }

  std::string output;
  int input = -1;
  pid_t pid = 0;
};

// Each typed step runs while the input is still open: its screen is
// printed and pictured before the next line comes. A step that fails and a
// line that is no step are told, and the steps typed after them run.
TEST_F(HostTyped, EachTypedStepRunsAsItComesAndAMistakeDoesNotEndTheRun) {
  const std::string shot = testing::sandboxRoot() + "/screen.png";
  start({"--sandbox", testing::sandboxRoot() + "/host", "--demo-port", std::to_string(freePort()), "--script", "-",
         "--step-wait", "1", "--screenshot", shot});
  // The launch is pictured before its status is printed.
  ASSERT_TRUE(waitFor([&] { return printed().find("logged in: ") != std::string::npos; })) << printed() << errors();
  ASSERT_TRUE(Files::exists(shot));
  ASSERT_TRUE(Files::remove(shot).ok());

  type("dump\n");
  EXPECT_TRUE(waitFor([&] {
    const std::string text = printed();
    const auto step = text.find("> 1: dump\n");
    return step != std::string::npos && text.find("vc=", step) != std::string::npos && Files::exists(shot);
  })) << printed() << errors();

  type("tap 没有这个按钮\nfly away\n# a note\n\ndump\n");
  EXPECT_TRUE(waitFor([&] { return printed().find("> 6: dump\n") != std::string::npos; })) << printed() << errors();
  EXPECT_EQ(endInput(), 1) << "a step failed";
  const std::string told = errors();
  EXPECT_NE(told.find("kelvo: script line 2: nothing shows \"没有这个按钮\""), std::string::npos) << told;
  EXPECT_NE(told.find("kelvo: script line 3: unknown command \"fly\"\n"), std::string::npos) << told;
}

// A command-line mistake is one line on standard error, not buried under
// the usage's page.
TEST_F(HostTyped, ACommandLineMistakeIsToldInOneLine) {
  struct Row {
    std::vector<std::string> flags;
    std::string told;
  };
  const Row rows[] = {
      {{"--step-wait", "abc"}, "kelvo: the step wait \"abc\" is not a number of seconds\n"},
      {{"--sandboxx", "/tmp/s"}, "kelvo: unknown option --sandboxx (kelvo --help lists them)\n"},
      {{"--demo-port", "70000"}, "kelvo: the demo port \"70000\" is not a port number (1-65535)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flags.front());
    start(row.flags);
    EXPECT_EQ(endInput(), 2);
    EXPECT_EQ(errors(), row.told);
    EXPECT_EQ(printed(), "");
  }
}

}  // namespace
}  // namespace kelvo::host
