// The latest release as the version reply describes it: its name and build
// number, its feature lines, where to download it and how insistently to
// remind. Made by the mapper ("checkAppVersion") for each version check and
// handed to the version manager. A plain model; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class AppVersion : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::string releaseVersionName;
  // A newer release exists when this is above the running build's number.
  std::int64_t releaseVersionCode = 0;
  std::int64_t releaseSubVersionCode = 0;
  // Texts shown by the update dialog; an array (null when the reply had none).
  Value features;
  // Opened by the dialog's update action.
  std::string downloadURL;
  // Mandatory: the dialog always shows and its update action does not close it.
  bool isForceUpdate = false;
  // This client is a target of the silent reminder.
  bool isTarget = false;
  // The server's reminder round and how many silent showings it allows.
  std::int64_t checkRound = 0;
  std::int64_t checkTimes = 0;
};

}  // namespace kelvo
