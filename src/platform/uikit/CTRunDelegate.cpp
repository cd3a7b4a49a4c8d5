#include "platform/uikit/CTRunDelegate.h"

namespace kelvo {

// Builds the delegate through its private constructor, so it is held by shared_ptr.
std::shared_ptr<CTRunDelegate> CTRunDelegate::create(Callbacks callbacks) {
  return std::shared_ptr<CTRunDelegate>(new CTRunDelegate(std::move(callbacks)));
}

}  // namespace kelvo
