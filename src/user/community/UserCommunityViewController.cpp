/*
 * Builds and runs the two-tab community screen. The builder passes the two tab titles to the
 * shared pager interface, and registerClass registers the pager actions, this builder, the page
 * class with its row, and the screen's entry. The pages are created on the first viewWillAppear,
 * with page 0 for own threads and page 1 for replies. Each page has this screen as its container
 * and owner. Tab and swipe changes come in through updateGreenBar and scrollViewDidScroll.
 * loadFirstPageOfPage passes the first load on to the page at that index.
 */
#include "user/community/UserCommunityViewController.h"

#include <string>

#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScrollView.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "user/community/UserCommunityContentViewController.h"

namespace kelvo {
namespace {

constexpr double kUnderlineMoveSeconds = 0.1;

NibObjects buildCommunityInterface(const std::shared_ptr<KVCObject>& owner) {
  const std::string tabs[2] = {"我的帖子", "我的回复"};
  return {UserTabPagerViewController::buildPagerInterface(
      std::dynamic_pointer_cast<UserCommunityViewController>(owner), UserCommunityViewController::kTitle, tabs)};
}

}  // namespace

UserCommunityViewController::UserCommunityViewController() : UserTabPagerViewController(kName) {}
UserCommunityViewController::~UserCommunityViewController() = default;

void UserCommunityViewController::registerClass() {
  UserTabPagerViewController::registerActions();
  UINib::registerBuilder(kName, buildCommunityInterface);
  UserCommunityContentViewController::registerClass();
  ScreenTable::define<UserCommunityViewController, BaseViewController>(kName);
}

void UserCommunityViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Emptied on each view load, so the next viewWillAppear creates the pages again for the new
  // view.
  viewControllers_.clear();
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  scrollView->setDelegate(sharedFromThisAs<UserCommunityViewController>());
}

void UserCommunityViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Sized on every appearance, before any pages are placed.
  sizePager();
  // Pages already exist: nothing more to do.
  if (!viewControllers_.empty()) return;
  auto self = sharedFromThisAs<UserCommunityViewController>();
  for (std::size_t index = 0; index < 2; ++index) {
    auto page = std::make_shared<UserCommunityContentViewController>(UserCommunityContentViewController::kName,
                                                                     index == 0);
    placePage(page, index);
    page->setContainerController(self);
    page->setOwnerViewController(self);
    viewControllers_.push_back(page);
  }
  // Makes page 0 current once both pages are placed.
  didPageChange(0);
}

void UserCommunityViewController::updateGreenBar(std::int64_t index) {
  setCurrentIndex(index);
  // The underline moves over kUnderlineMoveSeconds, 0.1 s.
  slideGreenBar(index, kUnderlineMoveSeconds);
}

void UserCommunityViewController::loadFirstPageOfPage(std::int64_t index) {
  // An index at or past the page count does nothing.
  if (index < static_cast<std::int64_t>(viewControllers_.size())) {
    viewControllers_[static_cast<std::size_t>(index)]->loadFirstPageData();
  }
}

void UserCommunityViewController::scrollViewDidScroll(UIScrollView& pager) { followPagerWithGreenBar(pager); }

}  // namespace kelvo
