#include "platform/uikit/UIScreen.h"

namespace kelvo {

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
  static const std::shared_ptr<UIScreen> screen = std::make_shared<UIScreen>();
  return screen;
}

CGRect UIScreen::applicationFrame() const {
  return CGRectMake(bounds_.origin.x, bounds_.origin.y + kStatusBarHeight, bounds_.size.width,
                    bounds_.size.height - kStatusBarHeight);
}

}  // namespace kelvo
