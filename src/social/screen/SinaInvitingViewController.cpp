/*
 * Supplies the Sina Weibo parts that the generic Weibo tab reaches through its virtual hooks: the
 * page settings, the bound account, the prompt texts and pictures, the sign-on and the
 * notification observers. Observers and service callbacks hold the screen weakly and do nothing
 * once it is gone. A sign-on that this screen started while the bind prompt is up binds a new
 * account through the server. Only a successful reply clears the prompt and asks for the first
 * page.
 */
#include "social/screen/SinaInvitingViewController.h"

#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/ScreenTable.h"
#include "social/SdkManager.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"
#include "social/service/BindingWBService.h"

namespace kelvo {
namespace {

constexpr int kSinaPageSize = 20;

// Returns an empty string when the value is not an object, lacks the key, or holds a non-string
// there, so a partial sign-on reply still builds an account.
std::string textIn(const Value& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return object[key].get<std::string>();
}

// A missing image leaves the button as it was; setting the same picture for both states keeps it
// unchanged while pressed.
void setPicture(UIButton& button, const char* name) {
  auto picture = UIImage::imageNamed(name);
  if (!picture) return;
  button.setBackgroundImage(picture, UIControlStateNormal);
  button.setBackgroundImage(picture, UIControlStateHighlighted);
}

}  // namespace

SinaInvitingViewController::SinaInvitingViewController() : WeiboInvitingViewController(kNibName) {}

SinaInvitingViewController::~SinaInvitingViewController() {
  // Stops the binding request started with this screen as owner; the base destructor stops the
  // friends and invite services and removes the observers.
  BindingWBService::getInstance()->stopBindingWB(this);
}

void SinaInvitingViewController::registerClass() {
  ScreenTable::define<SinaInvitingViewController, BaseViewController>(kName);
  WeiboInvitingViewController::registerActions();
  SinaCell::registerNib();
}

void SinaInvitingViewController::viewDidLoad() {
  WeiboInvitingViewController::viewDidLoad();
  // Set after the base viewDidLoad, which already ran setTipsView and initNotifications; paging
  // starts at page 1 with 20 friends asked per request.
  dataOffset_ = 1;
  limit_ = kSinaPageSize;
  oauthType_ = SdkManager::kSinaWeibo;
}

std::shared_ptr<WeiboAccount> SinaInvitingViewController::boundAccount() const {
  return WeiboManager::sharedManager()->sinaAccount();
}

void SinaInvitingViewController::setTipsView() {
  bindLabel->setText("绑定新浪微博立即送");
  setPicture(*bindButton, "button_binding_sina_item");
  loginLabel->setText("新浪微博傲娇了，登录授权已过期 请重新登录一下吧~");
  setPicture(*loginButton, "button_login_sina_item");
}

void SinaInvitingViewController::initNotifications() {
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<WeiboInvitingViewController> weak = self();
  observers_.push_back(center->addObserver(SdkManager::kSinaSuccessNotification, nullptr, [weak](const Notification& n) {
    // Cast to the subclass because loginSuccess is protected, and from here a protected member can
    // only be called through this class's own type.
    auto screen = std::static_pointer_cast<SinaInvitingViewController>(weak.lock());
    // A notification object that is not a Value yields null here, and an empty Value is passed on
    // instead.
    const auto* object = std::any_cast<Value>(&n.object);
    if (screen) screen->loginSuccess(object ? *object : Value());
  }));
  observers_.push_back(center->addObserver(SdkManager::kSinaFriendsNotification, nullptr, [weak](const Notification& n) {
    auto screen = weak.lock();
    const auto* object = std::any_cast<Value>(&n.object);
    if (screen) screen->requestFriendsSuccess(object ? *object : Value());
  }));
  observers_.push_back(center->addObserver(SdkManager::kSinaFriendsFailNotification, nullptr,
                                           [weak](const Notification&) {
                                             if (auto screen = weak.lock()) screen->requestFriendsFail();
                                           }));
}

void SinaInvitingViewController::ssoLogin() { SdkManager::sharedManager()->sinaWeiboOauth(self()); }

void SinaInvitingViewController::loginSuccess(const Value& object) {
  // Without the bind prompt the account is already bound, so only the friends are fetched again.
  if (!isBindPromptShown()) {
    WeiboInvitingViewController::loginSuccess(object);
    return;
  }
  if (!SdkManager::sharedManager()->isSinaOauthCaller(this)) {
    // Another screen's sign-on binds the account itself; the friends come
    // with the next showing of the tab once the account is bound.
    return;
  }
  // Nothing is stored here: the binding service keeps the account only once
  // the server bound it.
  auto account = WeiboAccount::weiboAccountWithType(WeiboAccount::kSinaWeibo, textIn(object, SdkManager::kSinaUserIdKey));
  account->weiboToken = textIn(object, SdkManager::kSinaAccessTokenKey);
  showLoading("绑定微博中");
  std::weak_ptr<SinaInvitingViewController> weak = std::static_pointer_cast<SinaInvitingViewController>(self());
  BindingWBService::getInstance()->startBindingWB(
      account, self(), [weak](const std::shared_ptr<ServiceResultObject>& result) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->dismissLoading();
        // On failure the server's message is toasted and the bind prompt stays for another try.
        if (result->code != 0) {
          KXToast::makeToast(result->detail.value_or(""), 0);
          return;
        }
        // Removes the prompt and shows the table so the first page can fill it.
        screen->bindView->removeFromSuperview();
        screen->weiboTableView->setHidden(false);
        screen->requestFriends();
      });
}

}  // namespace kelvo
