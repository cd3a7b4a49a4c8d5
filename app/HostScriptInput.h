// A script typed step by step: lines read from a file descriptor (standard
// input) as they come, while the main run loop runs the application, so
// that each step runs as soon as its line is there rather than after the
// input ends. Main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "HostScript.h"
#include "platform/foundation/Result.h"

namespace kelvo::host {

class ScriptInput {
 public:
  // Reads `fd` (left open) from the main run loop's turns.
  explicit ScriptInput(int fd);
  ~ScriptInput();
  ScriptInput(const ScriptInput&) = delete;
  ScriptInput& operator=(const ScriptInput&) = delete;

  // The next step: runs the main run loop until a line that holds one has
  // come (blank and comment lines are passed over), or the input has
  // ended (nothing then; a last line without its line break counts). A
  // line that is no step is an error naming it, as parseScript's; the
  // lines after it are read on.
  std::optional<Result<ScriptStep>> next();

 private:
  void read();
  void stopReading();

  int fd_;
  std::uint64_t source_ = 0;
  bool reading_ = false;
  std::string partial_;
  std::deque<std::string> lines_;
  int number_ = 0;
};

}  // namespace kelvo::host
