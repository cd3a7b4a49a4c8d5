// Told when the length limit cut a text view's text. Optional; held weakly
// by the text view it is attached to.
#pragma once

#include <cstdint>

namespace kelvo {

class UITextView;

class LimitInputDelegate {
 public:
  virtual ~LimitInputDelegate() = default;
  // limitInput:onOverLength:, after the cut and the alert.
  virtual void limitInput(UITextView& textView, std::int64_t limit) {
    (void)textView;
    (void)limit;
  }
};

}  // namespace kelvo
