// Plug-in that shows a native alert (answering the pressed button's index)
// or a toast for a page. Made per page controller; main thread.
#pragma once

#include "platform/sdk/hybrid/CDVPlugin.h"

namespace kelvo {

class KXCDVAlert : public CDVPlugin {
 public:
  KXCDVAlert();
  // 0: content, 1: cancel title, 2: confirm title (texts only). Answers OK
  // with the pressed index (cancel 0, confirm 1; a single button 0).
  void alert(const CDVInvokedUrlCommand& command);
  // 0: content, 1: duration ("long" for a long toast).
  void toast(const CDVInvokedUrlCommand& command);
};

}  // namespace kelvo
