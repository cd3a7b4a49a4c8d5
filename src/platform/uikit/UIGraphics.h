// The image-context stack drawing code renders into: begin a bitmap context,
// draw (UIImage::drawInRect, the CGContext calls, renderInContext), take the
// image, end. Each
// thread has its own stack, so image work on a global queue does not disturb
// the main thread's contexts.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class CGContext;
class UIImage;

// Pushes a bitmap context of `size` points at `scale` pixels per point (0
// means the main screen's scale, which is main-thread state: pass the scale
// explicitly off the main thread); pixel sides are rounded up. A transparent
// canvas, or opaque black when `opaque`. A size with a side not above zero (or
// too large) pushes no context: UIGraphicsGetCurrentContext is then null until
// the matching UIGraphicsEndImageContext.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
// Transparent, at scale 1.
void UIGraphicsBeginImageContext(CGSize size);
// The top context of this thread's stack; null when the stack is empty.
std::shared_ptr<CGContext> UIGraphicsGetCurrentContext();
// The top context's pixels as an image of its scale, orientation Up; null when
// there is no context.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
// Pops the top context; nothing when the stack is empty.
void UIGraphicsEndImageContext();
// Makes `context` the current one (drawRect and the layer renderer draw
// into the context they are given through this) until the matching pop.
void UIGraphicsPushContext(std::shared_ptr<CGContext> context);
// Pops the top context, as UIGraphicsEndImageContext.
void UIGraphicsPopContext();

}  // namespace kelvo
