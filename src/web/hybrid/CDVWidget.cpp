/*
 * Registers showImageDetail, which opens the picture viewer for the URL in argument 0. The viewer
 * opens over the page controller's parent screen, or over the controller itself when it has no
 * parent.
 */
#include "web/hybrid/CDVWidget.h"

#include <optional>
#include <string>

#include "kit/image/ImagePreView.h"
#include "platform/foundation/Json.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVViewController.h"

namespace kelvo {

CDVWidget::CDVWidget() { addAction("showImageDetail", &CDVWidget::showImageDetail); }

void CDVWidget::showImageDetail(const CDVInvokedUrlCommand& command) {
  auto controller = viewController();
  if (!controller) return;
  const Value& url = command.argumentAtIndex(0);
  // A non-text argument gives no URL at all rather than an empty one.
  const std::optional<std::string> imageURL = url.is_string() ? std::optional(url.get<std::string>()) : std::nullopt;
  auto owner = controller->parentViewController();
  if (!owner) owner = controller;
  ImagePreView::imagePreViewWithImageURL(imageURL, owner, nullptr)->showRealImage();
}

}  // namespace kelvo
