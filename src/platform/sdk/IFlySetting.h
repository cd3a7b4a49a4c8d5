// Stand-in of the speech recognition (its settings) client library: no such client is on this machine.
// It keeps nothing but the record of what it was told.
// Every call is recorded in SdkCallLog. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class IFlySetting {
 public:
  IFlySetting() = delete;

  static void setLogFile(int level);
  static void showLogcat(bool show);
  static void setLogFilePath(const std::string& path);
};

}  // namespace kelvo
