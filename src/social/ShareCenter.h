// The share hub's count of the questions asked today, kept in user
// defaults: "FirstShareDate" (the midnight of the first day the hub ran,
// the base of the day numbers) and "Share_qs" ({"Days": day number,
// "TodayTimes": questions asked that day}). Process-wide instance
// (getInstance); main thread.
//
// Shares asked for by a web page keep the page's target bits, operator id
// and callback name until the outcome, which goes back to the page as
// "WebViewNotificationNameShare".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/SocialShareStandIn.h"

namespace kelvo {

class UserShareObject;

class ShareCenter {
 public:
  static constexpr const char* kFirstShareDateKey = "FirstShareDate";
  static constexpr const char* kShareQuestionsKey = "Share_qs";
  static constexpr const char* kOtherShareDateKey = "OtherShareDate";

  static constexpr const char* kPreshareNotification = "WebViewNotificationNamePreshare";
  static constexpr const char* kShareNotification = "WebViewNotificationNameShare";
  static constexpr const char* kShareParamKey = "WebViewInfoKeyOfShareParam";
  static constexpr const char* kOperatorIdKey = "WebViewInfoKeyOfOperatorId";
  static constexpr const char* kCallbackFuncKey = "WebViewInfoKeyOfCallbackFunc";
  static constexpr const char* kShareStatusKey = "WebViewInfoKeyOfShareStatus";

  static std::shared_ptr<ShareCenter> getInstance();

  // Shares `object` by its share type through that social client (WeChat
  // for 0 and 4, Sina Weibo for 1, QQ for 3 and 6). A payload with no
  // picture (data or address) and no text is dropped. The share is recorded
  // in SdkCallLog as "ShareCenter shareWithShareObject" and the payload as
  // JSON (type, id, key, title, text, url, imageUrl). Every share ends with
  // an answer, later on the main queue: the client's, or a failure for a
  // dropped payload or a type no client takes; a page's share hears it
  // through notifyShareResult.
  void shareWithShareObject(const UserShareObject& object);
  // Posts "WebViewNotificationNamePreshare" with `param` reduced to the
  // installed clients (WeChat 1 and 16, Sina Weibo 2, QQ 8 and 64), the
  // operator id and the callback name.
  void preshareWithParam(std::int32_t param, const std::string& operatorId, const std::string& callback);
  // Keeps the page's three values, then shares `object`.
  void shareWithParam(std::int32_t param, const std::string& operatorId, const std::string& callback,
                      const UserShareObject& object);
  // Tells the page that asked for the current share its outcome (0 success,
  // 1 failure) and forgets its values; nothing when no page asked (operator
  // id or callback empty, or no target bits).
  void notifyShareResult(std::uint32_t status);

  // Counts one asked question for today; a new day starts again at 1.
  void askSuccess();
  // Today's count; 0 when the stored count is of another day.
  std::int64_t getTodayAskTimes() const;
  // Whether "OtherShareDate" holds a day number not below today's.
  bool getIsTodayShared() const;
  // The daily asking gate: closed only at a count of exactly 4 while
  // nothing was shared today.
  bool getIsQuestionOpen() const;

  // Starts observing the social libraries' share results ("sh$qq",
  // "sh$wb", "sh$wx"); a second call does nothing.
  void initNotification();
  // The share results heard, by notification name, oldest first.
  const std::vector<std::string>& shareResults() const { return shareResults_; }

 private:
  // Reads "FirstShareDate"; on the first start stores today's midnight and
  // an empty count.
  ShareCenter();

  std::int64_t todayNumber() const;
  static SocialShareOutcome sendToClient(std::int32_t shareType, const std::string& request);

  std::optional<double> firstDate_;
  std::vector<ObserverToken> observers_;
  std::vector<std::string> shareResults_;
  std::string wapOperatorId_;
  std::int32_t wapShareParam_ = 0;
  std::string wapShareCallback_;
  // Numbers the shares, so that an answer reaches the page only for the
  // share the page asked for (0: no page waits).
  std::uint64_t shareSerial_ = 0;
  std::uint64_t pageShare_ = 0;
};

}  // namespace kelvo
