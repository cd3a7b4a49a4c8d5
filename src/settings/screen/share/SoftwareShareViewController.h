// The share-target panel: QQ, Sina Weibo, WeChat, WeChat moments and QZone
// buttons in a panel (shareBackground) over a picture of the screen it was
// opened from, presented modally without animation. A tap on a target asks
// the handler for that share type's payload and shares it; the panel stays
// open, and only a tap outside shareBackground closes it (no animation).
// Made with initWithDefaultNibName (its own interface file); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/UIGestureRecognizer.h"
#include "shell/base/BaseViewController.h"
#include "social/UserShareObject.h"

namespace kelvo {

class SoftwareShareHandler;
class UIButton;
class UIControl;
class UIImageView;
class UIView;

class SoftwareShareViewController : public BaseViewController, public UIGestureRecognizerDelegate {
 public:
  // initWithDefaultNibName.
  SoftwareShareViewController();
  ~SoftwareShareViewController() override;
  // Registers the screen and its interface file; "initWithDefaultNibName"
  // takes an optional data block (a std::shared_ptr<SoftwareShareDataBlock>
  // in a std::any).
  static void registerClass();

  // Gives the handler the block that makes a payload for a share type.
  void setDataBlock(SoftwareShareDataBlock block);

  // The target buttons, in the panel's order; each one's tag is its share
  // type.
  const std::vector<std::shared_ptr<UIButton>>& targetButtons() const { return targetButtons_; }
  const std::shared_ptr<UIView>& shareBackground() const { return shareBackground_; }
  const std::shared_ptr<UIImageView>& imageViewBackground() const { return imageViewBackground_; }
  const std::shared_ptr<SoftwareShareHandler>& shareHandler() const { return shareHandler_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // shouldReceiveTouch: only touches outside shareBackground close the panel.
  bool gestureRecognizer(UIGestureRecognizer& recognizer, UITouch& touch) override;

  // The targets' actions, each one hookable under its own name: the button's
  // tag is its share type.
  void shareQQButtonOnClicked(UIControl& sender);
  void shareSinaWeiboButtonOnClicked(UIControl& sender);
  void shareWeChatButtonOnClicked(UIControl& sender);
  void shareFriendCircleButtonOnClicked(UIControl& sender);
  void shareQZoneButtonOnClicked(UIControl& sender);

 private:
  // Shares the handler's payload for `shareType`; reported to the hooks as
  // "__commitShareWithType:" with the type as its argument.
  void commitShareWithType(std::int32_t shareType);
  void backgroundOnTouched(UIGestureRecognizer& recognizer);

  std::shared_ptr<SoftwareShareHandler> shareHandler_;
  std::shared_ptr<UIView> shareBackground_;
  std::shared_ptr<UIImageView> imageViewBackground_;
  std::vector<std::shared_ptr<UIButton>> targetButtons_;
};

}  // namespace kelvo
