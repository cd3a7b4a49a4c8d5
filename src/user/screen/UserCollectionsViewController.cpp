/*
 * Builds the collections screen on the shared two-tab pager and fills its two pages. The interface
 * builder gives the screen its outlets plus a constraint on the underline's leading edge.
 * viewDidLoad resets that constraint and wires the back button and the pager delegate. The first
 * viewWillAppear sizes the pager, places the user and system collection pages, and selects page 0.
 * Tab taps and settled swipes go through the base didPageChange, whose updateGreenBar here only
 * waits before the page change finishes, while scrolling moves the underline through the
 * constraint.
 */
#include "user/screen/UserCollectionsViewController.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScrollView.h"
#include "qa/service/CollectQuestionService.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "user/collections/SystemCollectionsContentViewController.h"
#include "user/collections/UserCollectionsContentViewController.h"

namespace kelvo {
namespace {

// Only delays the end of a page change; the animation itself changes nothing.
constexpr double kTabChangeSeconds = 0.1;

// The interface file: the pager screen, the underline's leading edge a
// constraint.
NibObjects buildCollectionsInterface(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<UserCollectionsViewController>(owner);
  const std::string tabs[2] = {"问题", "题库"};
  auto root = UserTabPagerViewController::buildPagerInterface(screen, UserCollectionsViewController::kTitle, tabs);
  // The underline follows the title bar and the two tabs.
  auto underline = root->subviews().at(3);
  auto leading = NSLayoutConstraint::constraintWithItem(underline, NSLayoutAttribute::Leading, NSLayoutRelation::Equal,
                                                        root, NSLayoutAttribute::Leading, 1, 0);
  root->addConstraint(leading);
  // An owner that is not this screen casts to null. No outlets or constraint are handed over, and
  // the view comes back bare.
  if (screen) screen->greenViewLeading = leading;
  return {root};
}

}  // namespace

UserCollectionsViewController::UserCollectionsViewController() : UserTabPagerViewController(kName) {}
UserCollectionsViewController::~UserCollectionsViewController() = default;

void UserCollectionsViewController::registerClass() {
  UserTabPagerViewController::registerActions();
  UINib::registerBuilder(kName, buildCollectionsInterface);
  ScreenTable::define<UserCollectionsViewController, BaseViewController>(kName);
}

void UserCollectionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Registers before the early return below, so the service knows the screen even without its
  // interface.
  CollectQuestionService::getInstance()->registerCollectionsScreen(shared_from_this());
  // viewWillAppear creates pages only while this list is empty.
  viewControllers_.clear();
  // Without its interface file (registered with the user screens) the
  // screen is the bare list the collection service knows.
  if (!scrollView) return;
  // The underline starts under tab 0 at every load.
  greenViewLeading->setConstant(0);
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  scrollView->setDelegate(sharedFromThisAs<UserCollectionsViewController>());
}

void UserCollectionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (!scrollView) return;
  // Lays out first so the pager frame that sizePager and placePage read has its final size.
  view()->layoutIfNeeded();
  sizePager();
  // Pages are made on the first appearance only; later appearances just resize the pager.
  if (!viewControllers_.empty()) return;
  const std::shared_ptr<MyCollectionsBaseViewController> pages[] = {
      std::make_shared<UserCollectionsContentViewController>(),
      std::make_shared<SystemCollectionsContentViewController>()};
  auto self = sharedFromThisAs<UserCollectionsViewController>();
  for (std::size_t index = 0; index < 2; ++index) {
    const auto& page = pages[index];
    placePage(page, index);
    page->setOwnerViewController(self);
    viewControllers_.push_back(page);
  }
  // Runs after the loop so page 0 is already in viewControllers_ when its first load is asked for.
  didPageChange(0);
}

void UserCollectionsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Each child page gets this screen's appearance call.
  for (const auto& page : viewControllers_) page->viewDidAppear(animated);
  auto service = CollectQuestionService::getInstance();
  // Resets only the kNeedsReload state; any other state stays as it is.
  if (service->refreshState() == CollectQuestionService::kNeedsReload) service->setRefreshState(0);
}

void UserCollectionsViewController::updateGreenBar(std::int64_t index) {
  // Held weakly so a completion that arrives after the screen is gone does nothing.
  std::weak_ptr<UserCollectionsViewController> weak = sharedFromThisAs<UserCollectionsViewController>();
  UIView::animateWithDuration(kTabChangeSeconds, [] {}, [weak, index](bool) {
    auto me = weak.lock();
    if (!me) return;
    // The index must be set before finishPageChange, because setResutnState reads currentIndex_ to
    // show or hide the dimming view.
    me->setCurrentIndex(index);
    me->finishPageChange(index);
  });
}

void UserCollectionsViewController::loadFirstPageOfPage(std::int64_t index) {
  // finishPageChange has already rejected negative indexes. The size check stops loads asked for
  // before the pages exist.
  if (index < static_cast<std::int64_t>(viewControllers_.size())) {
    viewControllers_[static_cast<std::size_t>(index)]->loadFirstPageData();
  }
}

void UserCollectionsViewController::scrollViewDidScroll(UIScrollView& pager) {
  const CGFloat contentWidth = pager.contentSize().width;
  // Zero content width (pager not yet sized) would divide by zero.
  if (contentWidth <= 0) return;
  // The ratio goes through its two-decimal text, so the underline moves in
  // hundredths of the content.
  char text[32];
  // The content is two pages wide, so the ratio runs 0 to 0.5 and the half-width underline spans
  // the screen. For a 375-wide screen with offset 100 over 750: 0.1333 prints as "0.13", giving a
  // constant of 0.13 × 375 = 48.75.
  std::snprintf(text, sizeof text, "%.2f", pager.contentOffset().x / contentWidth);
  greenViewLeading->setConstant(std::strtod(text, nullptr) * view()->frame().size.width);
}

}  // namespace kelvo
