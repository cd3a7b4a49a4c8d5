// The follow button of a friend row (address-book and Weibo tabs): draws it
// from the user's follow relation, follows at once on a press, asks before
// unfollowing ("真的要取消关注…吗"), waits behind a loading view and redraws
// once the server answered (a failure toasts its detail and keeps the
// button). It is the relation service's follow or unfollow delegate while
// its request runs. Owned by its row; main thread.
#pragma once

#include <memory>

#include "account/relation/RelationServiceDelegates.h"

namespace kelvo {

class KXLoadingView;
class UIButton;
class User;

class FollowButtonHandler : public FollowUserDelegate,
                            public DefriendUserDelegate,
                            public std::enable_shared_from_this<FollowButtonHandler> {
 public:
  static constexpr const char* kFollowTitle = "关注Ta";
  static constexpr const char* kUnfollowTitle = "取消关注";

  // `button` is not retained.
  explicit FollowButtonHandler(const std::shared_ptr<UIButton>& button) : button_(button) {}
  // Empties the relation service's slots, and cancels their requests, only
  // where this handler still holds them (a newer row's request runs on).
  ~FollowButtonHandler() override;

  const std::shared_ptr<User>& user() const { return user_; }
  // Shows `user`'s follow state.
  void setUser(const std::shared_ptr<User>& user);
  void redraw();
  // The button's press.
  void press();

  void didFollowUserSuccess(const std::shared_ptr<User>& user) override;
  void didFollowUserFail(const std::shared_ptr<ServiceResultObject>& result,
                         const std::shared_ptr<User>& user) override;
  void didDefriendUserSuccess(const std::shared_ptr<User>& user) override;
  void didDefriendUserFail(const std::shared_ptr<ServiceResultObject>& result,
                           const std::shared_ptr<User>& user) override;

 private:
  void startFollow();
  void startDefriend();
  void endWaiting();

  std::weak_ptr<UIButton> button_;
  std::shared_ptr<User> user_;
  std::weak_ptr<KXLoadingView> loadingView_;
  // This handler as the service's slots hold it, kept so that it can ask
  // about itself while it goes away.
  std::weak_ptr<FollowUserDelegate> asFollower_;
  std::weak_ptr<DefriendUserDelegate> asDefriender_;
};

}  // namespace kelvo
