#include "HostScriptInput.h"

#include <cerrno>
#include <utility>

#include <poll.h>
#include <unistd.h>

#include "platform/foundation/RunLoop.h"

namespace kelvo::host {

ScriptInput::ScriptInput(int fd) : fd_(fd) {
  RunLoop::ExternalSource source;
  source.pump = [this] { read(); };
  source.wakeFd = fd_;
  // Waiting for a person to type is not work a step's settling waits for.
  source.quiet = [] { return true; };
  source_ = RunLoop::main().addExternalSource(std::move(source));
  reading_ = true;
}

ScriptInput::~ScriptInput() { stopReading(); }

void ScriptInput::stopReading() {
  if (!reading_) return;
  reading_ = false;
  RunLoop::main().removeExternalSource(source_);
}

// Takes what has come, without waiting for more: a read only follows a
// poll that says there is something (or the end) to read.
void ScriptInput::read() {
  while (reading_) {
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 0);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The end of the input (or an input that cannot be read): a last
      // line without its line break is a line still.
      if (!partial_.empty()) lines_.push_back(std::exchange(partial_, {}));
      // An input at its end stays readable: the loop would wake for it on
      // every turn.
      stopReading();
      return;
    }
    partial_.append(buffer, static_cast<std::size_t>(got));
    for (auto end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
      lines_.push_back(partial_.substr(0, end));
      partial_.erase(0, end + 1);
    }
  }
}

std::optional<Result<ScriptStep>> ScriptInput::next() {
  auto& loop = RunLoop::main();
  for (;;) {
    read();
    while (!lines_.empty()) {
      const std::string line = std::move(lines_.front());
      lines_.pop_front();
      auto step = parseScriptLine(line, ++number_);
      if (!step) return Result<ScriptStep>(step.error());
      if (*step) return Result<ScriptStep>(std::move(**step));
    }
    if (!reading_) return std::nullopt;
    // A person may take their time: the application runs meanwhile.
    constexpr double kLongWhile = 3600;
    loop.runUntil([this] { return !lines_.empty() || !reading_; }, kLongWhile);
  }
}

}  // namespace kelvo::host
