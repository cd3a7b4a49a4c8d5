// Turns one result piece of the speech recognizer (JSON text
// {"ws":[{"cw":[{"w":"..."}]}, ...]}) into its plain text. One instance,
// made on first use; no state. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class ISRDataHelper {
 public:
  static std::shared_ptr<ISRDataHelper> shareInstance();

  // Nothing in, nothing out. The "w" texts of every "cw" entry of every "ws"
  // entry, in order; the empty text when the piece has no "ws" list or is
  // not JSON.
  std::optional<std::string> getResultFromJson(const std::optional<std::string>& json) const;
};

}  // namespace kelvo
