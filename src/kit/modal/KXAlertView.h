// The client's own modal alert: a dimmed screen with a 260-point panel
// headed by a picture of the mascot, a title, a message and up to two
// buttons; closing it with a button runs a block with the button's index
// (two buttons: the left, cancel, is 0 and the right, okay, is 1; a single
// button is 0). Every alert has its own window at alert level; the alert
// stack (KXAlertViewManager) holds it while it is open and keeps only the
// newest visible. Nothing blocks the caller. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

template <typename T>
class KXModalStack;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;

class KXAlertView : public UIView {
 public:
  using DismissalBlock = std::function<void(std::int64_t buttonIndex)>;
  using ButtonBlock = std::function<void(const std::shared_ptr<UIButton>& button)>;

  static constexpr CGFloat kPanelWidth = 260;
  static constexpr CGFloat kButtonRowHeight = 40;
  // The pop-in of a shown alert and the fade of the last one closing.
  static constexpr double kAnimationSeconds = 0.1;

  // Names the dim layer's tap for the hooks; once at start-up.
  static void registerActions();

  // The initialisers; none shows the alert. An empty title or message has
  // no label; an empty button title counts as none: with no button title
  // the row stays empty, with one there is a single full-width button.
  // `emotionType` picks the mascot picture (0 unless given).
  static std::shared_ptr<KXAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                    const std::string& okayButtonTitle);
  static std::shared_ptr<KXAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                    const std::string& okayButtonTitle, DismissalBlock block);
  static std::shared_ptr<KXAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                    std::int64_t emotionType, const std::string& okayButtonTitle,
                                                    DismissalBlock block);
  static std::shared_ptr<KXAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                    const std::string& cancelButtonTitle,
                                                    const std::string& okayButtonTitle, DismissalBlock block);
  static std::shared_ptr<KXAlertView> initWithTitle(const std::string& title, const std::string& message,
                                                    std::int64_t emotionType, const std::string& cancelButtonTitle,
                                                    const std::string& okayButtonTitle, DismissalBlock block);

  ~KXAlertView() override;

  // Opens the alert over whatever shows, when it is not open yet.
  void show();
  // When the alert is open: runs the block with `buttonIndex`, then closes
  // it. The buttons call it with their index; code may close the alert
  // with any index.
  void dismissWithButtonIndex(std::int64_t buttonIndex);
  // Whether the stack holds the alert (shown, or hidden behind a newer one).
  bool isVisible() const;

  // Lets a tap on the dim layer close the alert, without running the block.
  // Off at creation.
  void setUserDismissEnabled(bool enabled);
  bool isUserDismissEnabled() const { return userDismissEnabled_; }

  // Colours the first occurrence of `substring` in the title or the message;
  // nothing when it does not occur. The title stays centred, the message
  // becomes left-aligned; the label keeps its size.
  void highlightSubTitle(const std::string& substring, UIColor color);
  void highlightSubMessage(const std::string& substring, UIColor color);

  // Turns the panel with the device: 1 upright, 2 upside down, 3 and 4 a
  // quarter turn either way; any other value leaves it as it is.
  void setOrientation(std::int64_t orientation);

  // Hands the button at `index` to `block` at once, to restyle it; nothing
  // when there is no button at that index.
  void setButtonStyleWihtIndex(std::int64_t index, const ButtonBlock& block);

  // The alert's own window (full screen, alert level); null once the alert
  // has closed as the visible one.
  const std::shared_ptr<UIWindow>& alertWindow() const { return window_; }
  // The panel.
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  // The dim layer over the whole screen.
  const std::shared_ptr<UIView>& alphaView() const { return alphaView_; }
  // Null without a title / message.
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }
  // In index order.
  const std::vector<std::shared_ptr<UIButton>>& buttonsAry() const { return buttonsAry_; }
  const std::shared_ptr<UITapGestureRecognizer>& userDismissGestureRecognizer() const { return userDismissTap_; }
  const DismissalBlock& dismissalBlock() const { return dismissalBlock_; }
  void setDismissalBlock(DismissalBlock block) { dismissalBlock_ = std::move(block); }

 private:
  friend class KXModalStack<KXAlertView>;

  void build(const std::string& title, const std::string& message, std::int64_t emotionType,
             const std::string& cancelButtonTitle, const std::string& okayButtonTitle);
  // The title, the message and the panel background, sized to the texts.
  std::shared_ptr<UIView> makeMainView(const std::string& title, const std::string& message);
  std::shared_ptr<UIView> makeButtonsView(const std::string& cancelTitle, const std::string& okayTitle);
  void addButton(CGRect frame, const std::string& title, const char* background, std::int64_t index);
  void onClickButton(UIControl& sender);
  void onTapUserDismiss(UITapGestureRecognizer& recognizer);
  void highlight(const std::shared_ptr<UILabel>& label, const std::string& substring, UIColor color,
                 NSTextAlignment alignment);

  // For the stack (see KXModalStack). The alert lies in its window only
  // while the stack holds it, so that an alert and its window never keep
  // each other alive.
  void hideBehind();
  // Into its window, which becomes key and visible, and pops the panel in.
  void showOnTop();
  // Hides the window, takes the alert out of it and lets the window go;
  // the last alert fades out first.
  void closeOnTop(bool last);
  void leaveHidden();

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIView> alphaView_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> messageLabel_;
  std::vector<std::shared_ptr<UIButton>> buttonsAry_;
  std::shared_ptr<UITapGestureRecognizer> userDismissTap_;
  bool userDismissEnabled_ = false;
  DismissalBlock dismissalBlock_;
};

}  // namespace kelvo
