#include "capture/photo/ImageRotate.h"

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

std::shared_ptr<UIImage> imageWithRotate(const std::shared_ptr<UIImage>& image, double angle) {
  if (!image) return nullptr;
  const CGSize size = image->size();
  UIGraphicsBeginImageContextWithOptions(size, true, image->scale());
  auto context = UIGraphicsGetCurrentContext();
  if (!context) {
    UIGraphicsEndImageContext();
    return nullptr;
  }
  context->translateCTM(size.width / 2, size.height / 2);
  context->rotateCTM(angle);
  context->translateCTM(-size.width / 2, -size.height / 2);
  image->drawInRect(CGRectMake(0, 0, size.width, size.height));
  auto turned = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return turned;
}

}  // namespace kelvo
