// Several animations run together under one key, on the group's timing.
// Held by std::shared_ptr; main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/CAAnimation.h"

namespace kelvo {

class CAAnimationGroup : public CAAnimation {
 public:
  static std::shared_ptr<CAAnimationGroup> animation() { return std::make_shared<CAAnimationGroup>(); }
  std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CAAnimationGroup>(*this); }

  // The member animations; their own delegates are not called (the group's is).
  const std::vector<std::shared_ptr<CAAnimation>>& animations() const { return animations_; }
  void setAnimations(std::vector<std::shared_ptr<CAAnimation>> animations) { animations_ = std::move(animations); }

 private:
  std::vector<std::shared_ptr<CAAnimation>> animations_;
};

}  // namespace kelvo
