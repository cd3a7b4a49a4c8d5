// Places a view right after a label's text: the label becomes as wide as its
// text and the view moves to its end. One instance (sharedHelper); stateless;
// main thread.
#pragma once

#include <memory>

namespace kelvo {

class UILabel;
class UIView;

class LinearViewHelper {
 public:
  static std::shared_ptr<LinearViewHelper> sharedHelper();
  // The label keeps its origin and height; the view's x becomes the label's
  // x plus the text's width (its y and size stay).
  void layoutLabel(UILabel& label, UIView& view) const;
};

}  // namespace kelvo
