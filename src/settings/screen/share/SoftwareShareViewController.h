// The share-target panel: QQ, Sina Weibo, WeChat, WeChat timeline and QZone
// buttons and a cancel button over a dimmed screen, presented modally by its
// opener. A tap on a target asks the opener's data block for the payload of
// that share type, hands it to the share hub and closes the panel. Made
// with initWithDefaultNibName (its own interface file); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/base/BaseViewController.h"
#include "social/UserShareObject.h"

namespace kelvo {

class UIButton;
class UIControl;

class SoftwareShareViewController : public BaseViewController {
 public:
  static constexpr const char* kCancelTitle = "取消";

  // initWithDefaultNibName.
  SoftwareShareViewController();
  // Registers the screen and its interface file; "initWithDefaultNibName"
  // takes an optional data block (a std::shared_ptr<SoftwareShareDataBlock>
  // in a std::any).
  static void registerClass();

  // Called with the picked share type; a null answer shares nothing.
  void setDataBlock(SoftwareShareDataBlock block) { dataBlock_ = std::move(block); }

  // The target buttons, in the panel's order, and the share type of each.
  const std::vector<std::shared_ptr<UIButton>>& targetButtons() const { return targetButtons_; }
  void viewDidLoad() override;

 private:
  void onTarget(UIControl& sender);
  void onCancel(UIControl& sender);

  SoftwareShareDataBlock dataBlock_;
  std::vector<std::shared_ptr<UIButton>> targetButtons_;
};

}  // namespace kelvo
