#include "platform/uikit/CALayerDelegate.h"

#include <cmath>
#include <cstddef>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {

void CADelegateLayer::display() {
  auto delegate = delegate_.lock();
  if (!needsDisplay() || !delegate) return;
  displayIfNeeded();
  const double scale = UIScreen::mainScreen()->scale();
  const CGRect area = bounds();
  const auto width = static_cast<std::size_t>(std::ceil(area.size.width * scale));
  const auto height = static_cast<std::size_t>(std::ceil(area.size.height * scale));
  auto context = CGContext::createBitmap(width, height, scale, false);
  if (!context) return;
  delegate->drawLayer(*this, *context);
  setContents(UIImage::imageWithCGImage(context->makeImage(), scale));
  setContentsScale(scale);
}

}  // namespace kelvo
