/*
 * Runs the two-page relation screen: a following page and a followers page, each a
 * UserRelationContentViewController, in a tab pager with an extra add-friend button. setType keeps
 * the "type" property (2 following, 1 followers) and the pager index in step. viewDidLoad settles
 * whether the lists are the current user's or another user's. viewWillAppear then builds both
 * pages once, using that answer. loadFirstPageOfPage refreshes the title and add-friend button and
 * starts the chosen page's load.
 */
#include "user/relation/MyRelationViewController.h"

#include <string>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "user/relation/UserRelationContentViewController.h"

namespace kelvo {
namespace {

constexpr std::int32_t kRelationFollowingType = 2;
constexpr std::int32_t kRelationFansType = 1;

// The second tab's button is fetched by tag kFirstTabTag + 1 so viewDidLoad can retitle it for
// another user's fans. When the owner is not a MyRelationViewController, the button is added but
// not wired.
NibObjects buildRelationInterface(const std::shared_ptr<KVCObject>& owner) {
  const std::string tabs[2] = {MyRelationViewController::kFollowingTitle, MyRelationViewController::kMyFansTitle};
  auto screen = std::dynamic_pointer_cast<MyRelationViewController>(owner);
  auto root = UserTabPagerViewController::buildPagerInterface(screen, MyRelationViewController::kFollowingTitle, tabs);
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto add = UIButton::create(CGRectMake(w - 65, 27, 60, 30));
  add->setTitle(std::string("加好友"), UIControlStateNormal);
  add->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  add->titleLabel()->setFont(UIFont::systemFontOfSize(15));
  root->addSubview(add);
  if (screen) {
    screen->buttonAddFriend = add;
    screen->buttonSwitchRight =
        std::dynamic_pointer_cast<UIButton>(root->viewWithTag(UserTabPagerViewController::kFirstTabTag + 1));
    addScreenAction(*add, screen, &MyRelationViewController::onAddFriend, UIControlEventTouchUpInside);
  }
  return {root};
}

}  // namespace

// Starts on the following page.
MyRelationViewController::MyRelationViewController() : UserTabPagerViewController(kName) { setType(kRelationFollowingType); }

MyRelationViewController::~MyRelationViewController() = default;

void MyRelationViewController::registerClass() {
  UserTabPagerViewController::registerActions();
  UINib::registerBuilder(kName, buildRelationInterface);
  UserRelationContentViewController::registerNib();
  // "type" lets a notice open the screen on its followers page by name.
  ScreenTable::define<MyRelationViewController, BaseViewController>(kName).property(
      "type", &MyRelationViewController::currentRelationType, &MyRelationViewController::setType);
  nameScreenActions(kName, screenAction("onAddFriend:", &MyRelationViewController::onAddFriend));
}

// Only type 2 selects page 0. Any other value selects the followers page, while
// currentRelationType_ keeps the raw value.
void MyRelationViewController::setType(std::int32_t type) {
  currentRelationType_ = type;
  setCurrentIndex(type == kRelationFollowingType ? 0 : 1);
}

std::int32_t MyRelationViewController::ownerType() const {
  // No owner counts as the current user's own lists.
  return !relationOwner_ || UserCenter::myUserCenter()->isMyself(*relationOwner_)
             ? UserRelationContentViewController::kOwnRelations
             : UserRelationContentViewController::kOtherRelations;
}

void MyRelationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  relationOwnerType_ = ownerType();
  viewControllers_.clear();
  // Emptied here so that viewWillAppear builds the pages after relationOwnerType_ is known.
  viewControllers_.reserve(kPageCount);
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  scrollView->setDelegate(sharedFromThisAs<MyRelationViewController>());
  buttonSwitchRight->setTitle(
      std::string(relationOwnerType_ == UserRelationContentViewController::kOwnRelations ? kMyFansTitle
                                                                                          : kOtherFansTitle),
      UIControlStateNormal);
}

void MyRelationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  sizePager();
  // Pages are built only on the first appearance. Every appearance calls
  // dismissOtherUserViewController on each page.
  if (viewControllers_.empty()) {
    auto self = sharedFromThisAs<MyRelationViewController>();
    for (std::size_t index = 0; index < kPageCount; ++index) {
      auto page = std::make_shared<UserRelationContentViewController>();
      page->setRelationOwner(relationOwner_);
      page->setRelationOwnerType(relationOwnerType_);
      page->setIsShowFollowElement(isShowFollowElement_);
      page->setRelationType(index == 0 ? UserRelationContentViewController::kFollowing
                                       : UserRelationContentViewController::kFollowers);
      placePage(page, index);
      page->setOwnerViewController(self);
      viewControllers_.push_back(page);
    }
    // Runs the page-change handling for the starting index once the pages exist, for example index
    // 1 when the screen was opened with type 1.
    didPageChange(currentIndex());
  }
  for (const auto& page : viewControllers_) page->dismissOtherUserViewController();
}

void MyRelationViewController::updateGreenBar(std::int64_t index) {
  // Keeps the type in step with a swipe: index 0 gives type 2, and any other index gives type 1.
  setType(index == 0 ? kRelationFollowingType : kRelationFansType);
  slideGreenBar(index, kUnderlineMoveSeconds);
}

void MyRelationViewController::loadFirstPageOfPage(std::int64_t index) {
  updateViewElement();
  // An index past the built pages, for example before the first viewWillAppear, only refreshes the
  // titles.
  if (index < static_cast<std::int64_t>(viewControllers_.size())) {
    viewControllers_[static_cast<std::size_t>(index)]->startLoad();
  }
}

void MyRelationViewController::updateViewElement() {
  buttonAddFriend->setHidden(!isShowFollowElement_);
  if (currentRelationType_ == kRelationFollowingType) {
    titleLabel->setText(kFollowingTitle);
  } else {
    titleLabel->setText(relationOwnerType_ == UserRelationContentViewController::kOwnRelations ? kMyFansTitle
                                                                                                : kOtherFansTitle);
  }
  // alphaView is shown only on the first page.
  alphaView->setHidden(currentIndex() != 0);
}

void MyRelationViewController::scrollViewDidScroll(UIScrollView& pager) { followPagerWithGreenBar(pager); }

void MyRelationViewController::onAddFriend(UIControl&) {
  auto navigation = navigationController();
  auto inviting = ScreenTable::create("AddressBookViewController");
  if (navigation && inviting) navigation->pushViewController(inviting, true);
}

}  // namespace kelvo
