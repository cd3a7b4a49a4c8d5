// Plug-in that starts the new-version check as one the user asked for.
// Made per page controller; main thread.
#pragma once

#include "platform/sdk/hybrid/CDVPlugin.h"

namespace kelvo {

class CDVVersion : public CDVPlugin {
 public:
  CDVVersion();
  // Starts the check, then answers OK at once (no message).
  void checkUpdate(const CDVInvokedUrlCommand& command);
};

}  // namespace kelvo
