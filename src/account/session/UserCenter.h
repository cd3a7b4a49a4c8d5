// The session: the one object that knows who is logged in. It logs in and out
// through LoginUserService, restores the previous session at start-up (saved
// cookies, then the cached my-user reply, then the stored account and
// password digest), refreshes my user on request (retrying every 300 s until
// it succeeds), tells block observers when my user changes, announces login
// and logout with notifications and lowers my balances after a purchase.
// One process-wide instance (myUserCenter), kept until the process ends.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;
class User;
struct Notification;

class UserCenter : public std::enable_shared_from_this<UserCenter> {
 public:
  // Posted with no sender after a login or a restore, in this order: the
  // first carries my User under "UserCenterMyUserInfoKey" in its user-info
  // objects (Notification::userInfoObject<User>), the other two nothing.
  static constexpr const char* kUserDidLoginNotification = "com.morrant.kelvo.UserDidLoginNotification";
  static constexpr const char* kUpdatePracticeNotification = "com.morrant.kelvo.updatePractice";
  static constexpr const char* kLoginSucMsgNotification = "com.kelvo.loginSucMsg";
  static constexpr const char* kMyUserInfoKey = "UserCenterMyUserInfoKey";
  // Posted with no sender and no user info at logout, in this order.
  static constexpr const char* kUserDidLogoutNotification = "com.morrant.kelvo.UserDidLogoutNotification";
  static constexpr const char* kLoginOutMsgNotification = "com.kelvo.loginOutMsg";
  // Posted with no sender after each successful refresh of my user.
  static constexpr const char* kFansQuestionReadStateDidUpdateNotification =
      "FansQuestionReadStateDidUpdateNotification";
  // How long a failed refresh waits before it tries again.
  static constexpr double kRefreshRetrySeconds = 300;

  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;
  // An observer's block; its identity (the pointer) tells registrations apart.
  using ObserverBlock = std::function<void(const std::shared_ptr<User>& user)>;
  using UpdateBlock = std::function<void(const std::shared_ptr<User>& user, bool success)>;
  // Sends the device's push token to the server for the logged-in user. The
  // message settings service sits above the session, so the messages library
  // sets it when it registers; while none is set a known token is not sent.
  using PushTokenRegistrar = std::function<void(const std::string& token)>;

  static std::shared_ptr<UserCenter> myUserCenter();
  // Replaces the registrar set before; an empty function empties the slot.
  static void setPushTokenRegistrar(PushTokenRegistrar registrar);
  ~UserCenter();

  bool isLoggedIn() const { return myUser_ != nullptr; }
  // My user set directly, without a login or its announcements: for tests
  // of screens that behave differently for a logged-in user.
  void setMyUserForTesting(std::shared_ptr<User> user) { myUser_ = std::move(user); }
  const std::shared_ptr<User>& myUser() const { return myUser_; }
  // The outcome of the last login request that finished (its code tells a
  // refusal from a reply that never came or could not be read); null before
  // any.
  const std::shared_ptr<ServiceResultObject>& lastLoginResult() const { return lastLoginResult_; }
  // The user's id equals mine; false while logged out.
  bool isMyself(const User& user) const;

  // Requires: `password` is the lower-case MD5 hex digest. On success sets my
  // user, saves its id, tells analytics, sets the first-login and relogin
  // flags, moves the response cache to the user's domain, registers for
  // push, posts the login notifications and calls the observers; on failure
  // my user is none. The block then receives the result.
  void login(const std::string& account, const std::string& password, ResultBlock block);
  // Sends the logout request (its result goes to the block later), forgets
  // the session at once, cancels a pending refresh and its retry, and posts
  // the logout notifications.
  void logout(ResultBlock block);
  // Start-up: puts the saved session cookies back when they verify; then,
  // with the relogin flag set, restores my user from the cached reply, or
  // logs in with the stored account and digest.
  void autoLoginIfNeed();
  // Restores my user from the cached my-user reply; needs a saved user id,
  // the account number, cached text that decodes to a user with that id and
  // an unexpired "UUID_TOKEN" cookie. True when restored.
  bool loadUserInfoIfNeed();
  // Forgets the session locally and silently: my user, the response cache
  // domain, the saved user id, the analytics user id, the relogin flag, and
  // any pending refresh.
  void cleanUserInfo();

  // Asks for a refresh of my user; joins a refresh already due.
  void setNeedUpdate();
  // Runs the refresh when one is due.
  void updateIfNeed();
  // One refresh now, whatever is due and even while logged out (it then
  // fills no user); no retry. On success my user becomes the filled user and
  // the observers hear of it, as after any refresh. The block gets that user
  // and whether it succeeded.
  void onceUpdateStrongNeed(UpdateBlock block);
  bool needUpdateMyUser() const { return needUpdateMyUser_; }

  // Registers `block` for `observer` (held weakly); false for a null
  // observer, or when this observer already has this block. A null block is
  // registered (and skipped when observers are called).
  bool addMyUserObserver(const std::shared_ptr<void>& observer, const std::shared_ptr<const ObserverBlock>& block);
  // Removes every registration of `observer`.
  void removeMyUserObserver(const void* observer);
  // Calls every observer's block with my user, in registration order.
  void notifyIfNeed();

  // The purchase handler, subscribed at creation to the store's purchase
  // notification: lowers my balances by what a purchase spent, each floored
  // at 0; nothing while logged out. Nothing is posted.
  void updateUserMoney(std::int64_t pibbetSpent, std::int64_t sholloSpent);
  // Lowers the user's Pibbet and Shollo balances, each floored at 0.
  static void lowerBalances(User& user, std::int64_t pibbetSpent, std::int64_t sholloSpent);
  // The amount a purchase notification's user info holds under `key`; 0 when
  // absent or not a number.
  static std::int64_t spentOf(const Value& userInfo, const char* key);

 private:
  struct MyUserObserverItem {
    std::weak_ptr<void> observer;
    const void* observerAddress = nullptr;
    std::shared_ptr<const ObserverBlock> block;
  };

  UserCenter();

  void handleUpdateUserMoney(const Notification& notification);

  void setMyUserFromLogin(const std::shared_ptr<User>& user);
  void startRefresh(UpdateBlock block, bool retryOnFailure);
  void cancelRefresh();
  void scheduleRetry();
  void updateAPNSStatus();
  void notifyLoginSuccess();
  void notifyLogoutSuccess();
  void notifyObserversWithUser(const std::shared_ptr<User>& user);

  std::shared_ptr<User> myUser_;
  std::shared_ptr<ServiceResultObject> lastLoginResult_;
  std::vector<MyUserObserverItem> observers_;
  bool needUpdateMyUser_ = false;
  // The caller of the refresh requests; replaced at logout so that a reply
  // still on its way finds no caller and is dropped.
  std::shared_ptr<int> refreshCaller_;
  // The pending retry on the main run loop; none when no retry waits.
  std::optional<std::uint64_t> retryId_;
};

}  // namespace kelvo
