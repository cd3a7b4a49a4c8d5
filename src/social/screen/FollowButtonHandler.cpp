#include "social/screen/FollowButtonHandler.h"

#include <string>
#include <utility>

#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "account/relation/RelationService.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

FollowButtonHandler::~FollowButtonHandler() {
  auto service = RelationService::getInstance();
  if (service->holdsFollowUserDelegate(asFollower_)) {
    service->setFollowUserDelegate(nullptr);
    service->cancelFollowUser();
  }
  if (service->holdsDefriendUserDelegate(asDefriender_)) {
    service->setDefriendUserDelegate(nullptr);
    service->cancelDefriendUser();
  }
}

void FollowButtonHandler::setUser(const std::shared_ptr<User>& user) {
  user_ = user;
  redraw();
}

void FollowButtonHandler::redraw() {
  auto button = button_.lock();
  if (!button) return;
  if (user_ && user_->relation && user_->relation->isFollowing) {
    button->setTitle(std::string(kUnfollowTitle), UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithWhite(191 / 255.0, 1), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("button_friendsInviting_cancel_follow_item"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("button_friendsInviting_cancel_follow_item_down"),
                               UIControlStateHighlighted);
    return;
  }
  auto picture = UIImage::imageNamed("button_friendsInviting_follow_item");
  button->setTitle(std::string(kFollowTitle), UIControlStateNormal);
  button->setTitleColor(UIColor::colorWithRed(80 / 255.0, 203 / 255.0, 181 / 255.0, 1), UIControlStateNormal);
  button->setBackgroundImage(picture, UIControlStateNormal);
  button->setBackgroundImage(picture, UIControlStateHighlighted);
}

void FollowButtonHandler::press() {
  if (!user_) return;
  if (!(user_->relation && user_->relation->isFollowing)) {
    startFollow();
    return;
  }
  std::weak_ptr<FollowButtonHandler> weak = weak_from_this();
  KXAlertView::initWithTitle("真的要取消关注" + user_->username() + "吗", "", "取消", "是的",
                             [weak](std::int64_t buttonIndex) {
                               auto handler = weak.lock();
                               if (handler && buttonIndex == 1) handler->startDefriend();
                             })
      ->show();
}

void FollowButtonHandler::startFollow() {
  auto loading = KXLoadingView::initWithTitle("关注中");
  loading->show();
  loadingView_ = loading;
  auto self = shared_from_this();
  asFollower_ = std::static_pointer_cast<FollowUserDelegate>(self);
  auto service = RelationService::getInstance();
  service->setFollowUserDelegate(self);
  service->startFollowUser(user_);
}

void FollowButtonHandler::startDefriend() {
  auto loading = KXLoadingView::initWithTitle("取消关注中");
  loading->show();
  loadingView_ = loading;
  auto self = shared_from_this();
  asDefriender_ = std::static_pointer_cast<DefriendUserDelegate>(self);
  auto service = RelationService::getInstance();
  service->setDefriendUserDelegate(self);
  service->startDefriendUser(user_);
}

void FollowButtonHandler::endWaiting() {
  if (auto loading = std::exchange(loadingView_, {}).lock()) loading->dismiss();
}

void FollowButtonHandler::didFollowUserSuccess(const std::shared_ptr<User>&) {
  redraw();
  endWaiting();
}

void FollowButtonHandler::didFollowUserFail(const std::shared_ptr<ServiceResultObject>& result,
                                            const std::shared_ptr<User>&) {
  endWaiting();
  KXToast::makeToast(result ? result->detail.value_or("") : std::string(), 0);
}

void FollowButtonHandler::didDefriendUserSuccess(const std::shared_ptr<User>& user) { didFollowUserSuccess(user); }

void FollowButtonHandler::didDefriendUserFail(const std::shared_ptr<ServiceResultObject>& result,
                                              const std::shared_ptr<User>& user) {
  didFollowUserFail(result, user);
}

}  // namespace kelvo
