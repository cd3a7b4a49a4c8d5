// Plug-in that records a page's usage events through the analytics agent.
// Made per page controller; main thread.
#pragma once

#include "platform/sdk/hybrid/CDVPlugin.h"

namespace kelvo {

class KXCDVUMSAgent : public CDVPlugin {
 public:
  KXCDVUMSAgent();
  // 0: event id; logged with the id as its label when not empty.
  void onEvent(const CDVInvokedUrlCommand& command);
  // 0: dictionary with "kw" (keyword), "pos" (result position, a number or
  // its text) and "evid" (event id); recorded as a real-time search with
  // the id as event and label only when all three are there. Nothing is
  // sent back.
  void onRealTimeData(const CDVInvokedUrlCommand& command);
};

}  // namespace kelvo
