// Plug-in that opens the full-screen picture viewer for a picture of the
// page, over the page controller's parent screen. Made per page controller;
// main thread.
#pragma once

#include "platform/sdk/hybrid/CDVPlugin.h"

namespace kelvo {

class CDVWidget : public CDVPlugin {
 public:
  CDVWidget();
  // 0: the picture's URL (text, else none). Nothing is sent back.
  void showImageDetail(const CDVInvokedUrlCommand& command);
};

}  // namespace kelvo
