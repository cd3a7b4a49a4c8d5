// The label of an alert's title and message: sizing it keeps the width it is
// given and takes the height of its text wrapped by characters at that
// width, without a limit, so sizeToFit grows or shrinks it to the text while
// its width stays. Held by its alert; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UILabel.h"

namespace kelvo {

class KXAlertContentLabel : public UILabel {
 public:
  static std::shared_ptr<KXAlertContentLabel> create(CGRect frame = CGRectZero) {
    return make<KXAlertContentLabel>(frame);
  }

  CGSize sizeThatFits(CGSize size) const override;
};

}  // namespace kelvo
