#include "capture/photo/ImageScreenshot.h"

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

void renderLayer(CGContext& context, const CALayer& layer, double opacity);

// Draws `child` into its parent's bounds coordinates: moved to its position,
// turned by its transform about its anchor point.
void renderChild(CGContext& context, const CALayer& child, double opacity) {
  if (child.isHidden()) return;
  const CGRect bounds = child.bounds();
  const CGPoint anchor = child.anchorPoint();
  context.saveGState();
  context.translateCTM(child.position().x, child.position().y);
  context.concatCTM(child.affineTransform());
  context.translateCTM(-bounds.origin.x - bounds.size.width * anchor.x,
                       -bounds.origin.y - bounds.size.height * anchor.y);
  renderLayer(context, child, opacity);
  context.restoreGState();
}

// Draws `layer` in its own bounds coordinates, then what lies on it.
void renderLayer(CGContext& context, const CALayer& layer, double opacity) {
  opacity *= layer.opacity();
  const CGRect bounds = layer.bounds();
  if (const auto& color = layer.backgroundColor()) {
    context.setFillColor({color->red(), color->green(), color->blue(), color->alpha() * opacity});
    context.fillRect(bounds);
  }
  if (const auto& contents = layer.contents()) context.drawImage(bounds, contents->CGImage());
  for (const auto& sublayer : layer.sublayers()) renderChild(context, *sublayer, opacity);
  if (auto view = layer.owningView()) {
    for (const auto& subview : view->subviews()) renderChild(context, *subview->layer(), opacity);
  }
}

}  // namespace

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
    if (window->isHidden()) continue;
    const CALayer& layer = *window->layer();
    const CGSize size = window->bounds().size;
    context->saveGState();
    context->translateCTM(window->center().x, window->center().y);
    context->concatCTM(window->transform());
    context->translateCTM(-size.width * layer.anchorPoint().x, -size.height * layer.anchorPoint().y);
    renderLayer(*context, layer, 1);
    context->restoreGState();
  }
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

}  // namespace kelvo
