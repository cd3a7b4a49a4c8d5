// A label whose text can be copied: a long press shows the edit menu at the
// touch with only "copy", which puts a non-empty text on the general
// pasteboard. Made in code the copying is on; from an interface file it
// follows copyEnabled. Held like any view; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UILabel.h"

namespace kelvo {

class UILongPressGestureRecognizer;

class KXLabel : public UILabel {
 public:
  static std::shared_ptr<KXLabel> create(CGRect frame = CGRectZero) { return make<KXLabel>(frame); }
  ~KXLabel() override;

  void awakeFromNib();
  bool copyEnabled() const { return copyEnabled_; }
  void setCopyEnabled(bool on);
  // Hides the menu; an empty text leaves the pasteboard as it was.
  void copy();
  bool canBecomeFirstResponder() const override { return true; }
  const std::shared_ptr<UILongPressGestureRecognizer>& longPressGestureRecognizer() const { return longPress_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void addLongPress(bool enabled);

  bool copyEnabled_ = false;
  std::shared_ptr<UILongPressGestureRecognizer> longPress_;
};

}  // namespace kelvo
