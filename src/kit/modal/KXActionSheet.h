// The client's bottom menu: the screen dims and a skinned panel with an
// optional title, a column of buttons and a cancel button slides up from
// the bottom; a button or a tap outside the panel slides it down again and
// the choice goes to the delegate by index. While it is up the screen it
// covers has its swipe-back gesture off; afterwards the gesture is as it
// was. The view it is shown in holds it until it removes itself, so callers
// make one, show it and let it go. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class BaseViewController;
class KXActionSheetDelegate;
class UIControl;
class UITapGestureRecognizer;

class KXActionSheet : public UIView, public UIGestureRecognizerDelegate {
 public:
  static constexpr CGFloat kRowHeight = 51;
  static constexpr CGFloat kButtonHeight = 41;
  static constexpr double kSlideSeconds = 0.2;

  // A sheet of the main screen's bounds. The panel starts 55 points above
  // its first button with a title (empty: none), 20 without.
  static std::shared_ptr<KXActionSheet> initWithTitle(const std::string& title,
                                                      std::weak_ptr<KXActionSheetDelegate> delegate,
                                                      const std::string& cancelButtonTitle,
                                                      std::vector<std::string> otherButtonTitlesArray);

  ~KXActionSheet() override;

  // Names the tap outside the panel for the method hooks ("KXActionSheet").
  static void registerActions();

  // Puts the sheet over `view` (the opening screen's view) and slides the
  // panel up; the nearest base screen up the responder chain has its
  // swipe-back turned off until the sheet has gone.
  void showInView(const std::shared_ptr<UIView>& view);
  // Slides the panel out and removes the sheet. A sheet already on its way
  // out is left to finish.
  void dismiss();
  // Every button's action.
  void onButtonSelected(UIControl& button);

  void setDelegate(std::weak_ptr<KXActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
  // The other buttons' titles, in order.
  const std::vector<std::string>& arguments() const { return arguments_; }
  // The panel.
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  CGRect originFrame() const { return originFrame_; }
  // The last pressed button; 0 at creation.
  std::int64_t buttonIndex() const { return buttonIndex_; }

  // UIGestureRecognizerDelegate: the tap-outside recogniser sees only
  // touches outside the panel, and recognises with no other.
  bool gestureRecognizer(UIGestureRecognizer& recognizer, UITouch& touch) override;
  bool gestureRecognizer(UIGestureRecognizer& recognizer, UIGestureRecognizer& other) override;

 private:
  void setVieContentWithTitle(const std::string& title, const std::string& cancelButtonTitle,
                              std::vector<std::string> otherButtonTitlesArray);
  void addButton(CGRect frame, const std::string& title, UIColor titleColor, std::int64_t tag);
  void addViewGestureRecognizer();
  std::shared_ptr<BaseViewController> nearestBaseViewController(const std::shared_ptr<UIResponder>& start) const;

  std::weak_ptr<KXActionSheetDelegate> delegate_;
  std::vector<std::string> arguments_;
  std::shared_ptr<UIView> contentView_;
  CGRect originFrame_ = CGRectZero;
  std::int64_t buttonIndex_ = 0;
  std::shared_ptr<UITapGestureRecognizer> tapOutside_;
  // The covered screen's swipe-back setting before the sheet showed; none
  // when there was no base screen.
  std::optional<bool> recordedSwipingReturnState_;
  bool dismissing_ = false;
};

}  // namespace kelvo
