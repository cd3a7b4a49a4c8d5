// The bar in which a floor number is typed to jump to it: it shows the
// highest valid floor, keeps the typed number between 0 and that floor as
// it is typed, and hands a valid floor to its delegate. It takes the reply
// composer's place while shown. The first object of the interface file
// "CommunityJumpFloorInputView"; one per thread screen, held by the
// screen's view. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class CommunityJumpFloorInputView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UILabel;
class UITapGestureRecognizer;

// Held weakly.
class CommunityJumpFloorInputViewDelegate {
 public:
  virtual ~CommunityJumpFloorInputViewDelegate() = default;
  virtual void jumpFloorInputViewJumpToFloor(CommunityJumpFloorInputView& view, std::int64_t floor) = 0;
  // Every closing of the bar.
  virtual void jumpFloorInputViewDidDisappear(CommunityJumpFloorInputView& view) = 0;
};

class CommunityJumpFloorInputView : public UIView, public UITextFieldDelegate {
 public:
  static constexpr const char* kNibName = "CommunityJumpFloorInputView";
  static constexpr const char* kWrongFloor = "请输入正确的楼层";
  static constexpr CGFloat kHeight = 49;

  // Registers the interface file; once, from the library's registration.
  static void registerNib();
  ~CommunityJumpFloorInputView() override;

  // Sets the highest floor and the delegate, lays out by constraints and
  // starts observing the keyboard.
  void initWithMaxFloor(std::int64_t maxFloor, const std::shared_ptr<CommunityJumpFloorInputViewDelegate>& delegate);
  // A one-tap recogniser on `view` that takes the keyboard away; enabled
  // only while the keyboard and the bar are both up.
  void addBackgroundRecognizer(const std::shared_ptr<UIView>& view);
  void show();
  void dismiss();
  // The floor for `text`: -1 when it is empty, below 1, or has anything
  // after its number; else the number limited to the highest floor and
  // raised to at least 1. A number past the 64-bit range reads as the
  // highest floor.
  std::int64_t floorNumFromFloorString(const std::string& text) const;
  void onClickJumpFloor(UIControl& sender);
  void onClickClose(UIControl& sender);

  // UITextFieldDelegate: deletions go through; anything typed or pasted is
  // replaced by the leading number of the text with it, at most the
  // highest floor ("" and letters give "0").
  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;

  bool isShow() const { return isShow_; }
  std::int64_t maxFloor() const { return maxFloor_; }
  const std::shared_ptr<UITapGestureRecognizer>& backgroundRecognizer() const { return backgroundRecognizer_; }

  // Outlets.
  std::shared_ptr<UILabel> labelMaxFloor;
  std::shared_ptr<UITextField> textFieldJumpFloorNum;
  std::shared_ptr<UIButton> buttonJump, buttonClose;

 private:
  class BesideOtherTaps;
  void keyboardDidShow(const Notification& notification);
  void keyboardDidHide(const Notification& notification);
  void viewBackgroundOnTouched(UIGestureRecognizer& recognizer);

  std::weak_ptr<CommunityJumpFloorInputViewDelegate> delegate_;
  std::shared_ptr<UITapGestureRecognizer> backgroundRecognizer_;
  std::shared_ptr<BesideOtherTaps> besideOtherTaps_;
  bool isShow_ = false;
  std::int64_t maxFloor_ = 0;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
