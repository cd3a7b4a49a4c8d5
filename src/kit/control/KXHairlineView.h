// A line exactly one device pixel thick: a width or height of exactly 1
// point (in its frame, and in its own size constraints from an interface
// file) becomes 1 / screen scale. Held like any view; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class KXHairlineView : public UIView {
 public:
  static std::shared_ptr<KXHairlineView> create(CGRect frame) { return make<KXHairlineView>(frame); }
  static std::shared_ptr<KXHairlineView> create(CGRect frame, const UIColor& backgroundColor);
  // For a line from an interface file: the frame rule, then its own width or
  // height constraints of constant 1.
  void awakeFromNib();

 protected:
  void initWithFrame(CGRect frame) override;
};

}  // namespace kelvo
