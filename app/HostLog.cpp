#include "HostLog.h"

#include <ext/stdio_filebuf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace kelvo::host {
namespace {

Error logError(const std::string& path, const std::string& why) {
  return makeError("KelvoHost", 1, "cannot write the log " + path + ": " + why);
}

void writeAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= n;
  }
}

}  // namespace

Result<void> sendClientLogTo(const std::string& path, bool alsoToTerminal) {
  const int log = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) return logError(path, std::strerror(errno));
  const int terminal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (terminal < 0) {
    ::close(log);
    return logError(path, std::strerror(errno));
  }
  std::cerr.flush();
  std::fflush(stderr);
  if (alsoToTerminal) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      ::close(log);
      ::close(terminal);
      return logError(path, std::strerror(errno));
    }
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[1]);
    // Lives as long as the process: whatever standard error gets goes to both.
    std::thread([in = fds[0], log, terminal] {
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        writeAll(log, buffer, n);
        writeAll(terminal, buffer, n);
      }
    }).detach();
  } else {
    ::dup2(log, STDERR_FILENO);
    ::close(log);
  }
  // Never freed: std::cerr writes through it until the process ends.
  static auto* hostBuffer = new __gnu_cxx::stdio_filebuf<char>(terminal, std::ios::out, 1);
  std::cerr.rdbuf(hostBuffer);
  std::cerr << std::unitbuf;
  return {};
}

}  // namespace kelvo::host
