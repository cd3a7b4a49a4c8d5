// The store's confirmation and result dialog: a window at alert level with
// a skinned 270-point panel holding a title, a body text and one or two
// buttons; any button reports its index to the delegate (0 cancel, 1 the
// other), and the dialog fades out and closes. It holds itself from show()
// until it closes, so its maker may let go of it at once. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UIWindow.h"

namespace kelvo {

class KXStoreDialogDelegate;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

class KXStoreDialog : public UIWindow {
 public:
  static constexpr CGFloat kPanelWidth = 270;
  static constexpr CGFloat kButtonRowHeight = 40;
  static constexpr double kFadeSeconds = 0.2;

  // Built, not shown. An empty title or message has no label; without
  // `anotherButtonTitle` the cancel button takes the whole row.
  static std::shared_ptr<KXStoreDialog> initWithTitle(const std::string& title, const std::string& message,
                                                      std::weak_ptr<KXStoreDialogDelegate> delegate,
                                                      const std::string& cancelButtonTitle,
                                                      const std::string& anotherButtonTitle);

  ~KXStoreDialog() override;

  // Makes the window key and visible; the dialog holds itself until closed.
  void show();
  // Hides the window and lets go of the dialog's hold on itself.
  void dismiss();

  // The buttons' actions: tell the delegate, fade out, close.
  void actionCancelButton(UIControl& sender);
  void actionAnotherButton(UIControl& sender);

  void setDelegate(std::weak_ptr<KXStoreDialogDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<UIImageView>& contentBackgrondView() const { return contentBackgrondView_; }
  const std::shared_ptr<UIView>& buttonGroupView() const { return buttonGroupView_; }
  const std::shared_ptr<UIImageView>& buttonBackgroundView() const { return buttonBackgroundView_; }
  const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
  // Null without a second title.
  const std::shared_ptr<UIButton>& anotherButton() const { return anotherButton_; }
  // Null without a title / message.
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UILabel>& bodyTextLabel() const { return bodyTextLabel_; }

 private:
  void build(const std::string& title, const std::string& message, const std::string& cancelButtonTitle,
             const std::string& anotherButtonTitle);
  std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title, const char* highlightedBackground);
  void chooseButton(std::int64_t index);

  std::weak_ptr<KXStoreDialogDelegate> delegate_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIImageView> contentBackgrondView_;
  std::shared_ptr<UIView> buttonGroupView_;
  std::shared_ptr<UIImageView> buttonBackgroundView_;
  std::shared_ptr<UIButton> cancelButton_;
  std::shared_ptr<UIButton> anotherButton_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> bodyTextLabel_;
  // Set while shown: the dialog keeps itself alive (a cycle on purpose,
  // broken by dismiss).
  std::shared_ptr<KXStoreDialog> keepAlive_;
};

}  // namespace kelvo
