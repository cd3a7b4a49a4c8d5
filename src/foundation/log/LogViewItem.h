// One line of the on-screen log window: the text, when it was made, its
// colour and whether the window shows it folded on one line or in full.
// Made by LogUtil for each logged item; shared by the window's list and the
// rows shown, so a row tapped open stays open in the list. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/uikit/UIColor.h"

namespace kelvo {

class LogViewItem {
 public:
  // logLineType values.
  static constexpr std::int64_t kLineTypeFolded = 0;
  static constexpr std::int64_t kLineTypeUnfolded = 1;

  // An empty, folded, white item.
  LogViewItem();
  // Folded and white.
  explicit LogViewItem(std::string content);
  // Folded.
  LogViewItem(std::string content, UIColor color);
  LogViewItem(std::string content, std::int64_t lineType, UIColor color);

  // Switches between folded and unfolded.
  void changeDisplayMode();

  // Seconds since 1970, taken from the clock when the item was made.
  double creatDate = 0;
  std::string logContent;
  std::int64_t logLineType = kLineTypeFolded;
  UIColor logColor = UIColor::whiteColor();
};

}  // namespace kelvo
