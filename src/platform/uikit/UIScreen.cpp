#include "platform/uikit/UIScreen.h"

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CARenderer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
  static const std::shared_ptr<UIScreen> screen = std::make_shared<UIScreen>();
  return screen;
}

CGRect UIScreen::applicationFrame() const {
  return CGRectMake(bounds_.origin.x, bounds_.origin.y + kStatusBarHeight, bounds_.size.width,
                    bounds_.size.height - kStatusBarHeight);
}

std::shared_ptr<UIImage> UIScreen::snapshotImage() const {
  UIGraphicsBeginImageContextWithOptions(bounds_.size, true, scale_);
  if (const auto context = UIGraphicsGetCurrentContext()) {
    context->translateCTM(-bounds_.origin.x, -bounds_.origin.y);
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      CARenderer::renderLayerInSuperlayer(*window->layer(), context);
    }
    // The keyboard's own window lies in front of the application's.
    UIKeyboard::shared()->drawInContext(*context);
  }
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

}  // namespace kelvo
