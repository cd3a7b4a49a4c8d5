// The activity tips dialog as the server describes it: title, text and
// button with their colours, the page the button opens and the toast shown.
// A plain value held by the tips screen. Main thread.
#pragma once

#include <string>

#include "platform/uikit/UIColor.h"

namespace kelvo {

class OperatingActivityTipsConfig {
 public:
  std::string title;
  UIColor titleColor;
  std::string content;
  UIColor contentColor;
  std::string buttonTitle;
  UIColor buttonTitleColor;
  std::string destinationTitle;  // title of the page the button opens
  std::string destinationURL;
  std::string toastText;
};

}  // namespace kelvo
