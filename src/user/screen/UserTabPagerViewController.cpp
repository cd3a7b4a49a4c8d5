/*
 * Implements the shared two-tab pager screen. buildPagerInterface builds the views in code and
 * hands them to the screen as outlets. A page change flows through didPageChange, which updates
 * the tab buttons, then the subclass's updateGreenBar, then the pager offset. The subclass must
 * then call finishPageChange, either directly or through slideGreenBar. finishPageChange sets the
 * dimming view from currentIndex_ and asks the subclass to load the page. A settled swipe rounds
 * the pager's offset to the nearest page and enters the same path.
 */
#include "user/screen/UserTabPagerViewController.h"

#include <cmath>

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The title bar's height, including the status bar; the tabs sit right under it.
constexpr CGFloat kPagerBarHeight = 64;
constexpr CGFloat kPagerTabHeight = 44;

}  // namespace

void UserTabPagerViewController::registerActions() {
  // Maps the "onButtonItem:" action name to onButtonItem for the hooks that look actions up by
  // name.
  nameScreenActions("UserTabPagerViewController",
                    screenAction("onButtonItem:", &UserTabPagerViewController::onButtonItem));
}

UserTabPagerViewController::UserTabPagerViewController(std::string nibName) : BaseViewController(std::move(nibName)) {}
UserTabPagerViewController::~UserTabPagerViewController() = default;

// The title bar, the two tab buttons with the underline, the dimming line
// of page 0, and the pager under them.
std::shared_ptr<UIView> UserTabPagerViewController::buildPagerInterface(
    const std::shared_ptr<UserTabPagerViewController>& screen, const std::string& title,
    const std::string (&tabs)[2]) {
  // Frames are fixed to the main screen's bounds at build time.
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto bar = UIView::create(CGRectMake(0, 0, w, kPagerBarHeight));
  bar->setBackgroundColor(ColorStyle::readableGreenColor());
  root->addSubview(bar);
  auto back = UIButton::create(CGRectMake(5, 27, 60, 30));
  bar->addSubview(back);
  auto titleLabel = UILabel::create(CGRectMake(70, 20, w - 140, 44));
  titleLabel->setTextAlignment(NSTextAlignment::Center);
  titleLabel->setFont(UIFont::boldSystemFontOfSize(18));
  titleLabel->setTextColor(UIColor::whiteColor());
  titleLabel->setText(title);
  bar->addSubview(titleLabel);
  for (int i = 0; i < 2; ++i) {
    // Each tab is half the screen wide. The tags 100 and 101 let onButtonItem turn a tap into page
    // 0 or 1.
    auto tab = UIButton::create(CGRectMake(w / 2 * i, kPagerBarHeight, w / 2, kPagerTabHeight));
    tab->setTag(kFirstTabTag + i);
    tab->setTitle(tabs[i], UIControlStateNormal);
    root->addSubview(tab);
  }
  // 3 points tall, resting on the tabs' bottom edge at y 105, half the screen wide, so moving it
  // by half a width moves it one tab.
  auto underline = UIView::create(CGRectMake(0, kPagerBarHeight + kPagerTabHeight - 3, w / 2, 3));
  underline->setBackgroundColor(ColorStyle::readableGreenColor());
  root->addSubview(underline);
  const CGFloat pagesTop = kPagerBarHeight + kPagerTabHeight;
  // Starts at y 108 and fills the rest of the screen. Paging makes swipes settle on whole pages.
  auto pager = UIScrollView::create(CGRectMake(0, pagesTop, w, bounds.size.height - pagesTop));
  pager->setPagingEnabled(true);
  root->addSubview(pager);
  // The 0.5-point line at y 107.5 is added after the pager so it draws above it.
  auto dim = UIView::create(CGRectMake(0, pagesTop - 0.5, w, 0.5));
  dim->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
  root->addSubview(dim);
  // With no screen, nothing is wired and the views are returned without outlets.
  if (screen) {
    addScreenAction(*back, screen, &BaseViewController::pushBackView, UIControlEventTouchUpInside);
    for (std::int64_t tag : {kFirstTabTag, kFirstTabTag + 1}) {
      addScreenAction(*std::static_pointer_cast<UIButton>(root->viewWithTag(tag)), screen,
                      &UserTabPagerViewController::onButtonItem, UIControlEventTouchUpInside);
    }
    // Outlets are set before setView so the screen's later callbacks find them.
    screen->buttonBack = back;
    screen->titleLabel = titleLabel;
    screen->scrollView = pager;
    screen->viewGreenBar = underline;
    screen->alphaView = dim;
    screen->setView(root);
  }
  return root;
}

void UserTabPagerViewController::sizePager() {
  const CGSize size = scrollView->frame().size;
  // Two frame-widths wide, one per page.
  scrollView->setContentSize(CGSizeMake(size.width * kPageCount, size.height));
  scrollView->setScrollsToTop(false);
}

void UserTabPagerViewController::placePage(const std::shared_ptr<UIViewController>& page, std::size_t index) {
  // The controller is added as a child every time; only the view placement is skipped when the
  // view already has a superview.
  addChildViewController(page);
  if (page->view()->superview()) return;
  const CGSize size = scrollView->frame().size;
  // Page index × frame width: page 1 starts one screen width to the right.
  page->view()->setFrame(CGRectMake(size.width * static_cast<CGFloat>(index), 0, size.width, size.height));
  scrollView->addSubview(page->view());
}

void UserTabPagerViewController::didPageChange(std::int64_t index) {
  updateButtons(index);
  updateGreenBar(index);
  updateScrollView(index);
}

// Tags 100 and 101 give page indexes 0 and 1.
void UserTabPagerViewController::onButtonItem(UIControl& sender) { didPageChange(sender.tag() - kFirstTabTag); }

void UserTabPagerViewController::updateButtons(std::int64_t index) {
  for (std::int64_t tag : {kFirstTabTag, kFirstTabTag + 1}) {
    // Tags that do not resolve to buttons are skipped.
    auto button = std::dynamic_pointer_cast<UIButton>(view()->viewWithTag(tag));
    if (!button) continue;
    const bool current = tag - kFirstTabTag == index;
    button->setTitleColor(current ? ColorStyle::inviteTabHighlightColor() : ColorStyle::inviteTabNormalColor(),
                          UIControlStateNormal);
    button->setBackgroundImage(
        UIImage::imageNamed(current ? "button_friend_invite_tab_item_down" : "button_friend_invite_tab_item"),
        UIControlStateNormal);
  }
}

void UserTabPagerViewController::updateScrollView(std::int64_t index) {
  // Animated, so a tab tap scrolls the pager to the page.
  scrollView->setContentOffset(CGPointMake(scrollView->frame().size.width * static_cast<CGFloat>(index), 0), true);
}

// Shows the dimming view only on page 0, so currentIndex_ must already hold the new page.
void UserTabPagerViewController::setResutnState() { alphaView->setHidden(currentIndex_ != 0); }

void UserTabPagerViewController::finishPageChange(std::int64_t index) {
  setResutnState();
  // Indexes outside 0 to kPageCount − 1 update the dimming view but load nothing.
  if (index >= 0 && index < kPageCount) loadFirstPageOfPage(index);
}

void UserTabPagerViewController::slideGreenBar(std::int64_t index, double seconds) {
  // Weak, so the animation blocks do nothing once the screen is gone.
  std::weak_ptr<UserTabPagerViewController> weak = sharedFromThisAs<UserTabPagerViewController>();
  UIView::animateWithDuration(
      seconds,
      [weak, index] {
        auto me = weak.lock();
        if (!me) return;
        CGRect frame = me->viewGreenBar->frame();
        // The bar is half the screen wide, so page 1 puts its left edge at half the screen width.
        frame.origin.x = static_cast<CGFloat>(index) * frame.size.width;
        me->viewGreenBar->setFrame(frame);
      },
      [weak, index](bool) {
        // Runs after the slide whether or not the animation finished; this path does not change
        // currentIndex_.
        if (auto me = weak.lock()) me->finishPageChange(index);
      });
}

void UserTabPagerViewController::followPagerWithGreenBar(const UIScrollView& pager) {
  const CGFloat contentWidth = pager.contentSize().width;
  // An unsized pager has zero content width; the guard avoids dividing by zero.
  if (contentWidth <= 0) return;
  CGRect frame = viewGreenBar->frame();
  // For example, offset 375 over content 750 on a 375-wide screen puts the underline at x 187.5.
  frame.origin.x = pager.contentOffset().x / contentWidth * view()->frame().size.width;
  viewGreenBar->setFrame(frame);
}

void UserTabPagerViewController::scrollViewDidEndDecelerating(UIScrollView& pager) {
  const CGFloat width = pager.frame().size.width;
  // A zero-width pager cannot be divided into pages.
  if (width <= 0) return;
  // Subtracting half a page and adding 1 after the floor rounds to the nearest page. With width
  // 375: offset 0 gives floor(−0.5) + 1 = 0; offset 200 gives floor(0.03) + 1 = 1; exactly 187.5
  // gives page 1.
  didPageChange(static_cast<std::int64_t>(std::floor((pager.contentOffset().x - width / 2) / width)) + 1);
}

}  // namespace kelvo
