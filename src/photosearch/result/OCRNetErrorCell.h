// The row of a search whose request failed (display state 6): a tip and a
// button that runs the handler's callback (the only cell that calls back
// instead of posting a notification).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "photosearch/result/OCRBaseTableViewCell.h"

namespace kelvo {

class UIButton;
class UIControl;
class UILabel;

class OCRNetErrorCell : public OCRBaseTableViewCell {
 public:
  static constexpr const char* kNibName = "OCRNetErrorCell";
  using SureBlock = std::function<void()>;
  static void registerNib();

  // The tip, the button's normal title and the callback (kept).
  void initWithTip(const std::string& tip, const std::string& buttonText, SureBlock clickBlock);
  // Runs the callback when one is set; otherwise nothing.
  void uploadAgainAction(UIControl& sender);
  const SureBlock& sureCb() const { return sureCb_; }

  // Outlets.
  std::shared_ptr<UIButton> sureButton;
  std::shared_ptr<UILabel> tipLabel;

 private:
  SureBlock sureCb_;
};

}  // namespace kelvo
