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

// Runs `args` as runProcess does, its output read into `output`. True when
// it ended with status 0.
inline bool runProcessForOutput(std::vector<std::string> args, std::string* output, bool quietErrors = true) {
  int out[2];
  if (::pipe(out) != 0) return false;
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, out[0]);
  ::posix_spawn_file_actions_addclose(&actions, out[1]);
  if (quietErrors) ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  output->clear();
  char buffer[4096];
  for (ssize_t n; spawned && (n = ::read(out[0], buffer, sizeof buffer)) > 0;) output->append(buffer, n);
  ::close(out[0]);
  int status = 0;
  return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kelvo::bench
