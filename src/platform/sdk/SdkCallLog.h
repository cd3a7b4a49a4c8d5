// What the stand-ins of the vendor client libraries (social clients, speech,
// the Today widget controller) were asked, in order, one line a call:
// "<Class> <selector> <argument>". The libraries themselves do nothing on
// this machine; the log is how the host and tests see that the client asked.
// Main thread.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

class SdkCallLog {
 public:
  SdkCallLog() = delete;

  static void record(std::string line);
  static const std::vector<std::string>& calls();
  static void clear();
};

}  // namespace kelvo
