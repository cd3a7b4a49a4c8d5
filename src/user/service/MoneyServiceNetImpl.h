// The network side of the currency facade: the reward amounts a question
// may offer, the day's remaining award times, the question-card count and
// the currency reward of a share, sent on the older path; each reply is
// heard as the notification of its key, read, and handed to the delegate
// (MoneyService). Process-wide singleton (getInstance); main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/legacy/NetworkOperationItem.h"

namespace kelvo {

class MoneyServiceNetImplDelegate;
class NetworkManager;
struct Notification;

class MoneyServiceNetImpl : public std::enable_shared_from_this<MoneyServiceNetImpl> {
 public:
  static constexpr const char* kRewardPibbetPath = "mobile/pibBetArr4Question.json";
  static constexpr const char* kLeftAwardTimesPath = "mobile/answer/getDailyAwardPibbetTimes.json";
  static constexpr const char* kTiWenKaNumberPath = "mobile/queryTiWenKa.json";
  static constexpr const char* kPibbetBySharePath = "mobile/share.json";

  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kGetAvailableRewardPibbetKey = "moneys$arw";
  static constexpr const char* kGetLeftAwardTimesKey = "moneys$lat";
  static constexpr const char* kGetTiWenKaNumberKey = "money$tn";
  static constexpr const char* kGetPibbetByShareKey = "money$wbs";

  // Created on first use, observing the notification of every key.
  static std::shared_ptr<MoneyServiceNetImpl> getInstance();
  ~MoneyServiceNetImpl();

  // Not retained.
  void setDelegate(const std::shared_ptr<MoneyServiceNetImplDelegate>& delegate) { delegate_ = delegate; }

  // Each cancel stops every pending request of its key, after which nothing
  // is reported for them.
  void startGetAvailableRewardPibbet();
  void cancelGetAvailableRewardPibbet();
  void startGetLeftAwardTimes();
  void cancelGetLeftAwardTimes();
  void startGetTiWenKaNumber();
  void cancelGetTiWenKaNumber();
  // "destination" is sent (and handed back) only when given.
  void startGetPibbetByShare(const std::optional<std::string>& destination);
  void cancelGetPibbetByShare();

 private:
  MoneyServiceNetImpl();
  void observeReplies();

  void handleGetAvailableRewardPibbet(const Notification& notification);
  void handleGetLeftAwardTimes(const Notification& notification);
  void handleGetTiWenKaNumber(const Notification& notification);
  void handleGetPibbetByShare(const Notification& notification);

  std::shared_ptr<NetworkManager> networkManager_;
  std::weak_ptr<MoneyServiceNetImplDelegate> delegate_;
  NotificationKey rewardKey_;
  NotificationKey leftTimesKey_;
  NotificationKey tiWenKaKey_;
  NotificationKey shareKey_;
};

}  // namespace kelvo
