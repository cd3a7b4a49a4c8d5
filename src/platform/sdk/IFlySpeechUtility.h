// Stand-in of the speech recognition client library: no such client is on this machine.
// It keeps the parameter text of the last utility made.
// Every call is recorded in SdkCallLog. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class IFlySpeechUtility {
 public:
  IFlySpeechUtility() = delete;

  // createUtility: with "appid=...,timeout=...".
  static void createUtility(const std::string& parameters);
  static const std::string& lastParameters();
  // Whether createUtility has been called: the recognizer listens only then.
  static bool created();
  // As before the first createUtility: none made, no parameters.
  static void resetForTesting();
};

}  // namespace kelvo
