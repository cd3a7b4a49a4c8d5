/*
 * Drives the load-earlier strip through its four pull states, with setState as the one place that
 * changes the label, arrow, spinner and the stored pullState_. The scroll callbacks compare the
 * table's vertical offset with -kThreshold. A release past it sets refreshStarting_ and animates a
 * 40-point top inset open, and only then does beginRefresh switch to loading and tell the
 * delegate. The finished-loading call animates the inset shut, draws a new tip and picture, and
 * settles in normal or all-loaded. autoRefresh reaches loading without a gesture through two
 * chained animations, and each delegate query locks the weak pointer first.
 */
#include "discussion/screen/VipRefreshView.h"

#include <cstdio>
#include <numbers>
#include <string>

#include "foundation/style/ColorStyle.h"
#include "foundation/style/LabelRefresh.h"
#include "platform/foundation/Random.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CATransaction.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {

namespace {

// Height of the background picture, which is pinned to the view's bottom edge: in a 480-point-tall
// view it spans y 160 to 480.
constexpr double kBackgroundHeight = 320;
// Durations of autoRefresh's two chained steps: scrolling to the first row, then pulling the list
// down.
constexpr double kAutoScrollSeconds = 0.3;
constexpr double kAutoPullSeconds = 0.2;

std::shared_ptr<UIImage> randomBackground() {
  char name[64];
  // arc4random() % 3 + 1 yields 1, 2 or 3, which fills the %i of kBackgroundFormat; snprintf cuts
  // off any name longer than the 64-byte buffer.
  std::snprintf(name, sizeof name, VipRefreshView::kBackgroundFormat, static_cast<int>(arc4random() % 3 + 1));
  return UIImage::imageNamed(name);
}

// Taking the modulo by the array's size keeps the index within 0 to 6 for the seven tips.
const char* randomTip() { return VipRefreshView::kTips[arc4random() % VipRefreshView::kTips.size()]; }

}  // namespace

VipRefreshView::VipRefreshView() = default;
VipRefreshView::~VipRefreshView() = default;

// Every part is placed by its distance from the bottom edge h, so the parts sit in the strip that
// a pull reveals. The final setState makes the label and arrow match pullState_'s starting value.
void VipRefreshView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  const double w = frame.size.width, h = frame.size.height;
  // Only the width stretches, so the fixed height keeps the bottom-anchored positions valid.
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  setBackgroundColor(ColorStyle::refreshTableViewBackgroundColor());

  backgroundImage_ = UIImageView::create(CGRectMake(0, h - kBackgroundHeight, w, kBackgroundHeight));
  backgroundImage_->setImage(randomBackground());
  addSubview(backgroundImage_);

  labelTips_ = UILabel::create(CGRectMake(20, h - 95, 300, 12));
  labelTips_->setFont(UIFont::systemFontOfSize(11));
  labelTips_->setTextColor(UIColor::colorWithRed(160 / 255.0, 171 / 255.0, 177 / 255.0, 1));
  labelTips_->setBackgroundColor(UIColor::clearColor());
  labelTips_->setText(randomTip());
  addSubview(labelTips_);

  // Starting at x 50 keeps the text clear of the arrow (x 10 to 40) and the spinner (x 10 to 30).
  labelRefresh_ = UILabel::create(CGRectMake(50, h - 30, w, 20));
  LabelRefresh::setRefreshLabel(*labelRefresh_);
  addSubview(labelRefresh_);

  imageArrow_ = CALayer::layer();
  imageArrow_->setFrame(CGRectMake(10, h - 35, 30, 30));
  imageArrow_->setContentsGravity(kCAGravityResizeAspect);
  imageArrow_->setContents(UIImage::imageNamed(kArrowPicture));
  // A layer draws its contents at scale 1 unless told otherwise, so the arrow would look blurry on
  // a high-density screen.
  imageArrow_->setContentsScale(UIScreen::mainScreen()->scale());
  layer()->addSublayer(imageArrow_);

  // The spinner takes the arrow's spot; the loading state hides the arrow while the spinner runs.
  refreshIndicator_ = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::Gray);
  refreshIndicator_->setFrame(CGRectMake(10, h - 30, 20, 20));
  addSubview(refreshIndicator_);

  setState(kNormal);
}

// All changes go into one transaction. pullState_ is written only after the switch, so the kNormal
// branch can still see the state it is leaving. A value outside the four states changes nothing on
// screen but is still stored.
void VipRefreshView::setState(int state) {
  CATransaction::begin();
  switch (state) {
    case kPulling:
      labelRefresh_->setText(kPullingText);
      CATransaction::setAnimationDuration(kAnimationSeconds);
      // Turns the arrow half a turn (pi) over kAnimationSeconds to show that a release will load.
      imageArrow_->setAffineTransform(CATransform3DMakeRotation(std::numbers::pi, 0, 0, 1));
      break;
    case kNormal:
      // The arrow turns back with an animation only when leaving pulling. Coming from loading, the
      // arrow was hidden and is reset below with no animation.
      if (pullState_ == kPulling) {
        CATransaction::begin();
        CATransaction::setAnimationDuration(kAnimationSeconds);
        imageArrow_->setAffineTransform(CGAffineTransformIdentity);
        CATransaction::commit();
      }
      labelRefresh_->setText(kNormalText);
      refreshIndicator_->stopAnimating();
      // Turns off implicit animations so the arrow shows again at once, already upright.
      CATransaction::setDisableActions(true);
      imageArrow_->setHidden(false);
      imageArrow_->setAffineTransform(CGAffineTransformIdentity);
      break;
    case kLoading:
      labelRefresh_->setText(kLoadingText);
      refreshIndicator_->startAnimating();
      CATransaction::setDisableActions(true);
      imageArrow_->setHidden(true);
      break;
    case kAllLoaded:
      setHidden(true);
      break;
    default:
      break;
  }
  CATransaction::commit();
  pullState_ = state;
}

// Gives false once the delegate is gone, and so does isDelegateAllLoaded below.
bool VipRefreshView::delegateIsLoading() {
  auto d = delegate_.lock();
  return d && d->vipRefreshViewDataSourceIsLoading(*this);
}

bool VipRefreshView::isDelegateAllLoaded() {
  auto d = delegate_.lock();
  return d && d->vipRefreshViewDataSourceIsAllLoaded(*this);
}

// The own flag covers the gap between the release and beginRefresh, before the delegate reports
// any load.
bool VipRefreshView::isBusy() { return refreshStarting_ || delegateIsLoading(); }

// Handles only finger-driven moves outside loading and all-loaded. Example: normal at offset -50
// becomes pulling; back at -20 it becomes normal again. Only offsets strictly between -40 and 0
// undo pulling.
void VipRefreshView::refreshScrollViewDidScroll(UIScrollView& scrollView) {
  if (pullState_ == kLoading || pullState_ == kAllLoaded || !scrollView.isDragging()) return;
  const double y = scrollView.contentOffset().y;
  const bool loading = isBusy();
  if (pullState_ == kPulling && y > -kThreshold && y < 0 && !loading) {
    setState(kNormal);
  } else if (pullState_ == kNormal && y < -kThreshold && !loading) {
    setState(kPulling);
  }
  // This line is never reached while loading, so the 40-point inset held open during a load is not
  // cleared here.
  if (scrollView.contentInset().top != 0) scrollView.setContentInset(UIEdgeInsetsZero);
}

void VipRefreshView::refreshScrollViewDidEndDragging(UIScrollView& scrollView) {
  if (pullState_ == kLoading || pullState_ == kAllLoaded) return;
  const double y = scrollView.contentOffset().y;
  // A load counts from the release on: the delegate hears of it only when
  // the opening animation ends, and a second release inside those 0.3 s
  // must not start a second load.
  const bool loading = isBusy();
  // Example: a release at -45 with no load running and a live delegate starts a load; a release at
  // -30 takes the else branch and springs back.
  if (y <= -kThreshold && !loading && delegate_.lock()) {
    refreshStarting_ = true;
    // The view's bottom 40 points stay in sight while the page loads.
    auto scroll = std::static_pointer_cast<UIScrollView>(scrollView.shared_from_this());
    std::weak_ptr<VipRefreshView> weak = sharedFromThisAs<VipRefreshView>();
    UIView::animateWithDuration(
        kAnimationSeconds, [scroll] { scroll->setContentInset(UIEdgeInsetsMake(kThreshold, 0, 0, 0)); },
        [weak](bool) {
          if (auto self = weak.lock()) self->beginRefresh();
        });
  } else if (y < 0 && !loading) {
    scrollView.setContentOffset(CGPointZero, true);
  }
}

// The flag is cleared before the state changes; from here on, isBusy relies on the delegate
// reporting its load.
void VipRefreshView::beginRefresh() {
  refreshStarting_ = false;
  setState(kLoading);
  if (auto d = delegate_.lock()) d->vipRefreshViewDidBeginRefresh(*this);
}

// A release past the threshold replaces the deceleration target with the current offset. The list
// then stays where the finger let go while DidEndDragging opens the inset.
void VipRefreshView::refreshScrollViewWillEndDragging(UIScrollView& scrollView, CGPoint,
                                                      CGPoint& targetContentOffset) {
  if (pullState_ == kLoading || pullState_ == kAllLoaded) return;
  if (scrollView.contentOffset().y < -kThreshold && !isBusy()) {
    targetContentOffset = scrollView.contentOffset();
  }
}

// Runs whatever the pull state is. The inset closes with an animation, and the completion then
// puts the offset back to 0 if needed, redraws the tip and picture, and asks the delegate whether
// everything is loaded.
void VipRefreshView::refreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView) {
  auto scroll = std::static_pointer_cast<UIScrollView>(scrollView.shared_from_this());
  std::weak_ptr<UIScrollView> weakScroll = scroll;
  std::weak_ptr<VipRefreshView> weak = sharedFromThisAs<VipRefreshView>();
  UIView::animateWithDuration(
      kAnimationSeconds, [scroll] { scroll->setContentInset(UIEdgeInsetsZero); },
      [weak, weakScroll](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (auto s = weakScroll.lock(); s && s->contentOffset().y != 0) s->setContentOffset(CGPointZero);
        self->showRandomTipAndBackground();
        self->setState(self->isDelegateAllLoaded() ? kAllLoaded : kNormal);
      });
}

void VipRefreshView::showRandomTipAndBackground() {
  backgroundImage_->setImage(randomBackground());
  labelTips_->setText(randomTip());
}

// Loading is set first so that scroll events are ignored during the animations. The delegate is
// told directly, not through beginRefresh, so refreshStarting_ is never set on this path.
void VipRefreshView::autoRefresh(UITableView& tableView) {
  setState(kLoading);
  auto table = std::static_pointer_cast<UITableView>(tableView.shared_from_this());
  std::weak_ptr<VipRefreshView> weak = sharedFromThisAs<VipRefreshView>();
  UIView::animateWithDuration(
      kAutoScrollSeconds,
      [table] {
        // An empty table skips the scroll, but the completion, and with it the load, still runs.
        if (table->numberOfRowsInSection(0) > 0) {
          table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        }
      },
      [weak, table](bool) {
        UIView::animateWithDuration(
            kAutoPullSeconds, [table] { table->setContentOffset(CGPointMake(0, -kThreshold)); },
            [weak, table](bool) {
              // The inset is set after the offset reaches -40, matching the inset that the release
              // path opens, so the strip's bottom 40 points stay shown.
              table->setContentInset(UIEdgeInsetsMake(kThreshold, 0, 0, 0));
              auto self = weak.lock();
              if (!self) return;
              if (auto d = self->delegate_.lock()) d->vipRefreshViewDidBeginRefresh(*self);
            });
      });
}

}  // namespace kelvo
