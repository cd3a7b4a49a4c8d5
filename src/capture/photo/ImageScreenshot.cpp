#include "capture/photo/ImageScreenshot.h"

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

std::shared_ptr<UIImage> screenshot() {
  auto screen = UIScreen::mainScreen();
  UIGraphicsBeginImageContextWithOptions(screen->bounds().size, false, screen->scale());
  auto context = UIGraphicsGetCurrentContext();
  if (!context) {
    UIGraphicsEndImageContext();
    return nullptr;
  }
  // Windows have no screen of their own here: every one is on the main screen.
  for (const auto& window : UIApplication::sharedApplication()->windows()) {
    const CGSize size = window->bounds().size;
    const CGPoint anchor = window->layer()->anchorPoint();
    context->saveGState();
    context->translateCTM(window->center().x, window->center().y);
    context->concatCTM(window->transform());
    context->translateCTM(-size.width * anchor.x, -size.height * anchor.y);
    window->layer()->renderInContext(context);
    context->restoreGState();
  }
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

}  // namespace kelvo
