// The reward panel of the asking screen: slides up from the bottom of its
// owner's view with one RewardPibbetButton per allowed amount in rows of
// three and the pupil's balance above them. Amounts above the balance look
// disabled but still report taps, so the owner can suggest how to earn more.
// Built with its parts by create() (the asking screen's interface); the
// owner and delegate are not owned. Main thread; slides take 0.3 s.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class PibbetSelectingView;
class RewardPibbetButton;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIViewController;
class UserMoney;

using UserMoneyList = std::vector<std::shared_ptr<UserMoney>>;

// Each optional question says through its respondsTo whether it is
// implemented; an unimplemented one is not asked.
class PibbetSelectingViewDelegate {
 public:
  virtual ~PibbetSelectingViewDelegate() = default;
  // The amounts to offer; nullopt is no list.
  virtual std::optional<UserMoneyList> pibbetSelectingViewConfigForSelecting(PibbetSelectingView& view) = 0;
  virtual bool respondsToConfigForSelecting() const { return true; }
  // The current choice; null is none.
  virtual std::shared_ptr<UserMoney> pibbetSelectingViewSelectedMoney(PibbetSelectingView& view) {
    (void)view;
    return nullptr;
  }
  virtual bool respondsToSelectedMoney() const { return false; }
  // The balance; null counts as 0.
  virtual std::shared_ptr<UserMoney> pibbetSelectingViewUserToltalMoney(PibbetSelectingView& view) {
    (void)view;
    return nullptr;
  }
  virtual bool respondsToUserToltalMoney() const { return false; }
  // The final choice; null means no reward.
  virtual void pibbetSelectingView(PibbetSelectingView& view, const std::shared_ptr<UserMoney>& didFinishedSelecting) {
    (void)view;
    (void)didFinishedSelecting;
  }
  // An unaffordable amount was tapped.
  virtual void pibbetSelectingViewDidSelectInvalidMoney(PibbetSelectingView& view,
                                                        const std::shared_ptr<UserMoney>& money) {
    (void)view;
    (void)money;
  }
};

class PibbetSelectingView : public UIView {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  static constexpr double kSlideSeconds = 0.3;
  // The panel goes in at this index of its owner's subviews (clamped to the
  // count), which puts it above the other subviews of a view of at most 255.
  static constexpr std::size_t kInsertIndex = 255;

  static std::shared_ptr<PibbetSelectingView> create();

  // False without an owner or without amounts.
  bool show();
  void dismiss();
  // Asks the delegate again: the same number of amounts updates the looks
  // and balance; another number rebuilds the buttons; no list changes nothing.
  void refresh();
  // Builds the buttons once; false without amounts.
  bool initialize();

  std::shared_ptr<UIViewController> owner() const { return owner_.lock(); }
  void setOwner(const std::shared_ptr<UIViewController>& owner) { owner_ = owner; }
  void setDelegate(const std::shared_ptr<PibbetSelectingViewDelegate>& delegate) { delegate_ = delegate; }
  bool isShowing() const { return isShowing_; }
  bool isReady() const { return isReady_; }

  // Actions of the panel's buttons.
  void confirm();
  void cancel();
  void dismissSelf();

  const std::vector<std::shared_ptr<RewardPibbetButton>>& allButtons() const { return allButtons_; }
  const std::shared_ptr<RewardPibbetButton>& selectedButton() const { return selectedButton_; }
  const std::shared_ptr<UIView>& mainView() const { return mainView_; }
  const std::shared_ptr<UILabel>& labelMyPibbet() const { return labelMyPibbet_; }
  const std::shared_ptr<UIView>& viewGrayBackground() const { return viewGrayBackground_; }
  const std::shared_ptr<UIButton>& confirmButton() const { return confirmButton_; }
  const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }

 private:
  struct Answers {
    std::optional<UserMoneyList> amounts;
    std::shared_ptr<UserMoney> selected;
    int balance = 0;
  };
  Answers ask();
  void setBalanceLabel(int balance);
  void selectMoney(UIControl& sender);

  bool isReady_ = false;
  bool isShowing_ = false;
  std::shared_ptr<RewardPibbetButton> selectedButton_;
  std::vector<std::shared_ptr<RewardPibbetButton>> allButtons_;
  std::weak_ptr<UIViewController> owner_;
  std::weak_ptr<PibbetSelectingViewDelegate> delegate_;

  std::shared_ptr<UIView> mainView_;
  std::shared_ptr<UIImageView> imageViewBackground_;
  std::shared_ptr<UILabel> labelMyPibbet_;
  std::shared_ptr<UIView> viewGrayBackground_;
  std::shared_ptr<UIButton> confirmButton_;
  std::shared_ptr<UIButton> cancelButton_;
};

}  // namespace kelvo
