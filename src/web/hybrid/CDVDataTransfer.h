// Plug-in through which a page sends data to a named target of the data bus
// or pulls one of three native values. Made per page controller; main
// thread.
#pragma once

#include "platform/sdk/hybrid/CDVPlugin.h"

namespace kelvo {

class CDVDataTransfer : public CDVPlugin {
 public:
  static constexpr const char* kNoTargetError = "数据的目标名为空";

  CDVDataTransfer();
  // transfer: and push: (the same): 0 target, 1 data dictionary.
  void transfer(const CDVInvokedUrlCommand& command);
  // 0 target: login state, review flag, or store banner pictures (JSON
  // text); any other target answers nothing.
  void pull(const CDVInvokedUrlCommand& command);
};

}  // namespace kelvo
