// A transition of a whole layer's content (fade, push, move in, reveal),
// added under the key "transition". UIView's transition calls add one too.
// Held by std::shared_ptr; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/CAAnimation.h"

namespace kelvo {

inline constexpr const char* kCATransition = "transition";
inline constexpr const char* kCATransitionFade = "fade";
inline constexpr const char* kCATransitionMoveIn = "moveIn";
inline constexpr const char* kCATransitionPush = "push";
inline constexpr const char* kCATransitionReveal = "reveal";
inline constexpr const char* kCATransitionFromRight = "fromRight";
inline constexpr const char* kCATransitionFromLeft = "fromLeft";
inline constexpr const char* kCATransitionFromTop = "fromTop";
inline constexpr const char* kCATransitionFromBottom = "fromBottom";

class CATransition : public CAAnimation {
 public:
  static std::shared_ptr<CATransition> animation() { return std::make_shared<CATransition>(); }
  std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CATransition>(*this); }

  const std::string& type() const { return type_; }
  void setType(std::string type) { type_ = std::move(type); }
  const std::string& subtype() const { return subtype_; }
  void setSubtype(std::string subtype) { subtype_ = std::move(subtype); }

 private:
  std::string type_ = kCATransitionFade;
  std::string subtype_;
};

}  // namespace kelvo
