// Child processes for benchmarks that time a whole process: this program
// started again in a child mode, or another program.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace kelvo::bench {

// The running program's own executable.
inline std::string selfExecutable() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Runs `args` (the executable's path first) and waits for it; its output
// goes to /dev/null, and so do its errors when `quietErrors`. True when it
// ended with status 0.
inline bool runProcess(std::vector<std::string> args, bool quietErrors = true) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (quietErrors) ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  const bool ran = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                   ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  return ran;
}

}  // namespace kelvo::bench
