/*
 * Builds and drives the reward panel. create() lays out a sheet below the screen holding the
 * balance label and the cancel and confirm buttons, and initialize() adds one RewardPibbetButton
 * per amount the delegate offers, in rows of three. Every read of delegate state goes through
 * ask(), which asks only the questions the delegate says it answers. show() builds the buttons on
 * first use, inserts the panel into the owner's view and slides the sheet up. Confirm and cancel
 * report the choice, or null, to the delegate and then call dismiss(), which slides the sheet down
 * and detaches the panel when the animation ends.
 */
#include "photosearch/ask/PibbetSelectingView.h"

#include <algorithm>
#include <string>

#include "account/model/UserMoney.h"
#include "photosearch/ask/RewardPibbetButton.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Left edges of the three columns; a button's column is its index modulo 3, so index 4 goes at x
// 117.
constexpr CGFloat kColumnX[3] = {18, 117, 217};
// Top of the first button row inside the sheet; each further row sits kRowStep lower.
constexpr CGFloat kFirstRowY = 57;
constexpr CGFloat kRowStep = 50;

}  // namespace

void PibbetSelectingView::registerActions() {
  nameScreenActions("PibbetSelectingView", screenAction("selectMoney:", &PibbetSelectingView::selectMoney),
                    screenAction("confirm:", &PibbetSelectingView::confirm),
                    screenAction("cancel:", &PibbetSelectingView::cancel));
}

std::shared_ptr<PibbetSelectingView> PibbetSelectingView::create() {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  auto view = make<PibbetSelectingView>(screen);
  view->viewGrayBackground_ = UIView::create(screen);
  view->viewGrayBackground_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  view->addSubview(view->viewGrayBackground_);
  // The sheet starts one point below the screen's bottom edge, out of sight until show() slides it
  // up; 112 is its height until initialize() fits it to the rows.
  view->mainView_ = UIView::create(CGRectMake(0, screen.size.height + 1, screen.size.width, 112));
  view->imageViewBackground_ = UIImageView::create(CGRectMake(0, 0, screen.size.width, 112));
  // The 10-point cap insets keep the image's edges unstretched when the sheet grows with the rows.
  if (auto image = UIImage::imageNamed("image_question_pibbet_background")) {
    view->imageViewBackground_->setImage(image->resizableImageWithCapInsets(UIEdgeInsets{10, 10, 10, 10}));
  }
  view->mainView_->addSubview(view->imageViewBackground_);
  view->labelMyPibbet_ = UILabel::create(CGRectMake(18, 12, 160, 30));
  // Light on the panel's dark slate, as the amounts' titles are.
  view->labelMyPibbet_->setTextColor(UIColor::whiteColor());
  view->mainView_->addSubview(view->labelMyPibbet_);
  view->cancelButton_ = UIButton::create(CGRectMake(190, 12, 50, 30));
  view->cancelButton_->setTitle("取消", UIControlStateNormal);
  addScreenAction(*view->cancelButton_, view, &PibbetSelectingView::cancel, UIControlEventTouchUpInside);
  view->mainView_->addSubview(view->cancelButton_);
  view->confirmButton_ = UIButton::create(CGRectMake(250, 12, 50, 30));
  view->confirmButton_->setTitle("确定", UIControlStateNormal);
  addScreenAction(*view->confirmButton_, view, &PibbetSelectingView::confirm, UIControlEventTouchUpInside);
  view->mainView_->addSubview(view->confirmButton_);
  view->addSubview(view->mainView_);
  return view;
}

// With no live delegate, or a question the delegate says it does not answer, each field keeps its
// default: no amount list, no selection and a balance of 0. A null total money also leaves the
// balance at 0.
PibbetSelectingView::Answers PibbetSelectingView::ask() {
  Answers answers;
  auto delegate = delegate_.lock();
  if (!delegate) return answers;
  if (delegate->respondsToConfigForSelecting()) answers.amounts = delegate->pibbetSelectingViewConfigForSelecting(*this);
  if (delegate->respondsToSelectedMoney()) answers.selected = delegate->pibbetSelectingViewSelectedMoney(*this);
  if (delegate->respondsToUserToltalMoney()) {
    if (auto total = delegate->pibbetSelectingViewUserToltalMoney(*this)) answers.balance = total->pibbetNum;
  }
  return answers;
}

void PibbetSelectingView::setBalanceLabel(int balance) {
  labelMyPibbet_->setText("我的Pibbet：" + std::to_string(balance));
}

bool PibbetSelectingView::initialize() {
  // Built already: later changes go through refresh(), which clears isReady_ before it builds
  // again.
  if (isReady_) return true;
  Answers answers = ask();
  // With nothing to offer, false keeps the panel hidden and leaves isReady_ false, so a later
  // show() tries again.
  if (!answers.amounts || answers.amounts->empty()) return false;
  setBalanceLabel(answers.balance);
  auto self = sharedFromThisAs<PibbetSelectingView>();
  CGFloat y = kFirstRowY;
  const std::size_t count = answers.amounts->size();
  // Worked layout for five amounts: indexes 0 to 2 sit at y 57, y then steps to 107, and indexes 3
  // and 4 sit there. y always ends on the top of the last row.
  for (std::size_t i = 0; i < count; ++i) {
    const auto& money = (*answers.amounts)[i];
    auto button = RewardPibbetButton::initWithMoney(money);
    CGRect frame = button->frame();
    frame.origin = CGPointMake(kColumnX[i % 3], y);
    button->setFrame(frame);
    // Steps down only after a third column with more buttons to come, so exactly six amounts end
    // with y at 107, not 157.
    if (i % 3 == 2 && i + 1 < count) y += kRowStep;
    addScreenAction(*button, self, &PibbetSelectingView::selectMoney, UIControlEventTouchUpInside);
    mainView_->addSubview(button);
    allButtons_.push_back(button);
    // A null amount counts as 0, so it is never disabled and it matches a selected amount of 0.
    const int amount = money ? money->pibbetNum : 0;
    // Each button whose amount equals the delegate's current choice is marked selected, and
    // selectedButton_ ends on the last such button.
    if (answers.selected && answers.selected->pibbetNum == amount) {
      button->setMySelected(true);
      selectedButton_ = button;
    }
    // Amounts above the balance are only greyed out: they keep their action, and selectMoney
    // reports a tap on them to the delegate.
    if (answers.balance < amount) button->setMyEnabled(false);
  }
  CGRect main = mainView_->frame();
  // Room for the last row, one row step and 5 points: for five amounts, 107 + 50 + 5 = 162.
  main.size.height = y + kRowStep + 5;
  mainView_->setFrame(main);
  imageViewBackground_->setFrame(CGRectMake(0, 0, main.size.width, main.size.height));
  return true;
}

bool PibbetSelectingView::show() {
  auto owner = owner_.lock();
  if (!owner) return false;
  isReady_ = initialize();
  if (!isReady_) return false;
  const auto& ownerView = owner->view();
  const CGRect screen = UIScreen::mainScreen()->bounds();
  CGRect frame = this->frame();
  // Only the size becomes the screen's; the panel's origin is left as it is.
  frame.size = screen.size;
  setFrame(frame);
  const CGFloat ownerHeight = ownerView->frame().size.height;
  CGRect main = mainView_->frame();
  // The sheet is parked just below the owner's bottom edge, not the screen's, so it rises from the
  // edge of the view it covers.
  main.origin.y = ownerHeight + 1;
  mainView_->setFrame(main);
  viewGrayBackground_->setAlpha(0);
  // The index is clamped to the subview count so the insert stays in range.
  ownerView->insertSubview(self(), std::min(kInsertIndex, ownerView->subviews().size()));
  UIView::animateWithDuration(kSlideSeconds, [this, ownerHeight] {
    viewGrayBackground_->setAlpha(1);
    CGRect up = mainView_->frame();
    up.origin.y = ownerHeight - up.size.height;
    mainView_->setFrame(up);
  });
  // Set as the slide starts, so refresh() in the owner's viewWillAppear already treats the panel
  // as open.
  isShowing_ = true;
  return true;
}

void PibbetSelectingView::dismiss() {
  auto owner = owner_.lock();
  // Without an owner the screen's height is the edge to slide below.
  const CGFloat ownerHeight = owner ? owner->view()->frame().size.height : UIScreen::mainScreen()->bounds().size.height;
  // The completion holds the panel weakly, so it does not keep a released panel alive just to
  // detach it.
  std::weak_ptr<PibbetSelectingView> weak = sharedFromThisAs<PibbetSelectingView>();
  UIView::animateWithDuration(
      kSlideSeconds,
      [this, ownerHeight] {
        viewGrayBackground_->setAlpha(0);
        CGRect down = mainView_->frame();
        down.origin.y = ownerHeight + 1;
        mainView_->setFrame(down);
      },
      [weak](bool) {
        // isShowing_ turns false only after the slide ends and the panel is off its superview.
        if (auto self = weak.lock()) {
          self->removeFromSuperview();
          self->isShowing_ = false;
        }
      });
}

void PibbetSelectingView::refresh() {
  Answers answers = ask();
  if (!answers.amounts) return;
  // Same count: the buttons are updated in place by index, so the amounts must keep their order;
  // the label and each button's enabled look follow the new answers.
  if (answers.amounts->size() == allButtons_.size()) {
    if (allButtons_.empty()) return;
    setBalanceLabel(answers.balance);
    for (std::size_t i = 0; i < allButtons_.size(); ++i) {
      const auto& button = allButtons_[i];
      const int amount = (*answers.amounts)[i] ? (*answers.amounts)[i]->pibbetNum : 0;
      // A match becomes the selection; when nothing matches, the previous selection stays.
      if (answers.selected && answers.selected->pibbetNum == amount) {
        if (selectedButton_) selectedButton_->setMySelected(false);
        button->setMySelected(true);
        selectedButton_ = button;
      }
      button->setMyEnabled(answers.balance >= amount);
    }
    return;
  }
  // Another count: the buttons and the selection are dropped and built again; isReady_ is cleared
  // first because initialize() returns at once while it is true.
  for (const auto& button : allButtons_) button->removeFromSuperview();
  selectedButton_.reset();
  allButtons_.clear();
  isReady_ = false;
  isReady_ = initialize();
}

void PibbetSelectingView::selectMoney(UIControl& sender) {
  std::shared_ptr<RewardPibbetButton> button;
  // The tapped button is found by comparing addresses with allButtons_; a sender not in the list
  // is ignored.
  for (const auto& candidate : allButtons_) {
    if (candidate.get() == &sender) button = candidate;
  }
  if (!button) return;
  if (!button->isMyEnabled()) {
    if (auto delegate = delegate_.lock()) delegate->pibbetSelectingViewDidSelectInvalidMoney(*this, button->money());
    return;
  }
  // Tapping the selected button again clears the choice, so confirm then reports null.
  if (button->isMySelected()) {
    button->setMySelected(false);
    selectedButton_.reset();
    return;
  }
  if (selectedButton_) selectedButton_->setMySelected(false);
  button->setMySelected(true);
  selectedButton_ = button;
}

void PibbetSelectingView::confirm() {
  // With no selected button the delegate gets null, just as cancel sends.
  auto chosen = selectedButton_ ? selectedButton_->money() : nullptr;
  if (auto delegate = delegate_.lock()) delegate->pibbetSelectingView(*this, chosen);
  dismiss();
}

void PibbetSelectingView::cancel() {
  if (auto delegate = delegate_.lock()) delegate->pibbetSelectingView(*this, nullptr);
  dismiss();
}

void PibbetSelectingView::dismissSelf() { dismiss(); }

}  // namespace kelvo
