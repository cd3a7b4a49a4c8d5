// Turns a picked share type into a share: asks its data block for the
// payload and hands it to the share hub. Until its owner gives a block, the
// block makes the app invitation (UserShareObject::appSharePayload, source
// 0). Owned by the share panel, or by a screen that shares without one.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "social/UserShareObject.h"

namespace kelvo {

class UIViewController;

class SoftwareShareHandler {
 public:
  // init: the default payload block.
  SoftwareShareHandler();

  // A null block puts the default back.
  void setGetShareDataBlock(SoftwareShareDataBlock block);
  // Not retained.
  void setOwnerViewController(const std::shared_ptr<UIViewController>& owner) { ownerViewController_ = owner; }
  std::shared_ptr<UIViewController> ownerViewController() const { return ownerViewController_.lock(); }

  // Asks the block for the payload of `shareType` and shares it; a null
  // payload shares nothing.
  void shareContentWithType(std::int32_t shareType);

 private:
  void setDefaultBlocks();

  SoftwareShareDataBlock getShareDataBlock_;
  std::weak_ptr<UIViewController> ownerViewController_;
};

}  // namespace kelvo
