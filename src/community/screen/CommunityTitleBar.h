// The title bar of the community's code-built interface files: the back
// button on the left, the title in the middle and, when asked for, a text
// button on the right, in the readable blue under the status bar. Main
// thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class UIButton;
class UILabel;
class UIView;

struct CommunityTitleBar {
  static constexpr double kHeight = 64;

  std::shared_ptr<UIView> bar;
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UILabel> labelTitle;
  // Only with a right title.
  std::shared_ptr<UIButton> buttonRight;

  // A bar across `width`; `rightTitle` empty: no right button.
  static CommunityTitleBar create(double width, const std::string& title, const std::string& rightTitle);
};

}  // namespace kelvo
