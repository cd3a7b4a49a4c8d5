#include "community/screen/FriendCommunityViewController.h"

#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "community/model/CommunityArticle.h"
#include "community/service/CommunityGettingService.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/login/LoginNavigationController.h"

namespace kelvo {
namespace {

std::shared_ptr<UILabel> centredLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& text) {
  auto label = UILabel::create(frame);
  label->setText(text);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setTextColor(UIColor::darkGrayColor());
  label->setFont(UIFont::systemFontOfSize(15));
  label->setNumberOfLines(0);
  parent->addSubview(label);
  return label;
}

// The interface file: the board page with, over it, the login prompt and
// its button, and the empty-list message.
NibObjects buildFriendsPage(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<FriendCommunityViewController>(owner);
  auto root = CommunityBlockViewController::buildPageView(screen);
  const CGFloat w = root->bounds().size.width;
  auto login = UIView::create(root->bounds());
  login->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  login->setHidden(true);
  centredLabel(login, CGRectMake(20, 120, w - 40, 40), "登录后可以看到你关注的人发的帖子");
  auto button = UIButton::create(CGRectMake(w / 2 - 60, 180, 120, 40));
  button->setBackgroundColor(UIColor::colorWithRed(0.24, 0.62, 0.86, 1));
  button->setTitle(std::string("登录"), UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  login->addSubview(button);
  root->addSubview(login);
  auto empty = UIView::create(root->bounds());
  empty->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  empty->setHidden(true);
  centredLabel(empty, CGRectMake(20, 120, w - 40, 40), "你关注的人还没有发过帖子");
  root->addSubview(empty);
  if (screen) {
    screen->viewLogin = login;
    screen->viewNoArticles = empty;
    addScreenAction(*button, screen, &FriendCommunityViewController::onLogin, UIControlEventTouchUpInside);
  }
  return {root};
}

}  // namespace

FriendCommunityViewController::FriendCommunityViewController(std::string nibName)
    : CommunityBlockViewController(std::move(nibName), kFriendsBlock) {}

FriendCommunityViewController::~FriendCommunityViewController() = default;

void FriendCommunityViewController::registerClass() {
  UINib::registerBuilder(kName, buildFriendsPage);
  nameScreenActions("FriendCommunityViewController", screenAction("onLogin:", &FriendCommunityViewController::onLogin));
}

bool FriendCommunityViewController::showLoginWhenLoggedOut() {
  if (UserCenter::myUserCenter()->isLoggedIn()) return false;
  contentTableView->setHidden(true);
  viewLogin->setHidden(false);
  viewNoArticles->setHidden(true);
  return true;
}

void FriendCommunityViewController::viewWillAppear(bool animated) {
  CommunityBlockViewController::viewWillAppear(animated);
  showLoginWhenLoggedOut();
}

void FriendCommunityViewController::loadFirstPageData() {
  if (showLoginWhenLoggedOut()) return;
  CommunityBlockViewController::loadFirstPageData();
}

void FriendCommunityViewController::requestData(RequestCompletion completion) {
  CommunityGettingService::getInstance()->startGetCommunityFriendsArticles(
      static_cast<std::uint64_t>(std::max<std::int64_t>(offset(), 0)), kPageSize,
      std::shared_ptr<void>(self(), static_cast<CommunityBlockViewController*>(this)),
      [completion](const std::shared_ptr<ServiceResultObject>& result, const std::optional<Articles>& received) {
        completion(result, received.value_or(Articles{}));
      });
}

void FriendCommunityViewController::setTips() {
  const bool none = articles().empty();
  viewNoArticles->setHidden(!none);
  viewLogin->setHidden(true);
  contentTableView->setHidden(none);
}

void FriendCommunityViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  auto article = articleAtRow(indexPath.row);
  if (!article) return;
  reportSelection(article, kRowEvent, true);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void FriendCommunityViewController::onLogin(UIControl&) {
  auto container = containerController();
  auto host = container ? container->parentViewController() : nullptr;
  auto navigation = host ? host->navigationController() : nullptr;
  if (!navigation) return;
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  login->setLoginNavigationDelegate(std::static_pointer_cast<FriendCommunityViewController>(self()));
  navigation->presentViewController(login, true, nullptr);
}

void FriendCommunityViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return;
  viewLogin->setHidden(true);
  viewNoArticles->setHidden(true);
  contentTableView->setHidden(true);
  setIsFirstLoad(true);
  loadFirstPageData();
}

}  // namespace kelvo
