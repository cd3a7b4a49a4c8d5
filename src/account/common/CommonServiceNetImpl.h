// The network side of the older common services: sends the server time,
// questionnaire, chat-bubble catalogue and SMS captcha requests through the
// older request manager, hears each reply as the notification of its key,
// reads it and hands the outcome to its delegate (CommonService). Process-wide
// singleton (getInstance); main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/legacy/NetworkOperationItem.h"

namespace kelvo {

class CommonServiceNetImplDelegate;
class NetworkManager;
struct Notification;

class CommonServiceNetImpl : public std::enable_shared_from_this<CommonServiceNetImpl> {
 public:
  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kGetServerTimeKey = "gt$svtm";
  static constexpr const char* kGetQuestionaireKey = "gt$qtnare";
  static constexpr const char* kGetBubblesInfosKey = "csgt$bubblesinfos";
  static constexpr const char* kSendSMSCaptchaKey = "cs$sendsmscaptcha";
  // Paths on the site host.
  static constexpr const char* kServerTimePath = "mobile/serviceTime.json";
  static constexpr const char* kQuestionairePath = "mobile/questionnaire4TiWenKa.json";
  static constexpr const char* kBubblesInfosPath = "mobile/i/item/bubble/bubblesinfos.json";
  // Where the SMS captcha request keeps its phone number for the reply.
  static constexpr const char* kPhoneNumberInfoKey = "PhoneNumer";

  // Created on first use, observing the notification of every key.
  static std::shared_ptr<CommonServiceNetImpl> getInstance();
  ~CommonServiceNetImpl();

  // Not retained.
  void setDelegate(const std::shared_ptr<CommonServiceNetImplDelegate>& delegate) { delegate_ = delegate; }

  // Each start sends one request; each cancel stops every queued request of
  // that key, after which nothing is reported for them.
  void startGetServerTime();
  void cancelGetServerTime();
  void startGetQuestionaire();
  void cancelGetQuestionaire();
  void startGetBubblesInfos();
  void cancelGetBubbleInfos();
  // PhoneCaptchaRequest's values, not for a registration.
  void startSendSMSCaptcha(const std::string& phone, const std::optional<std::string>& imageCaptcha);
  void cancelSendSMSCaptcha();

 private:
  CommonServiceNetImpl();
  void observeReplies();

  void handleGetServerTime(const Notification& notification);
  void handleGetQuestionaire(const Notification& notification);
  void handleGetBubblesInfos(const Notification& notification);
  void handleSendSMSCaptcha(const Notification& notification);

  std::shared_ptr<NetworkManager> networkManager_;
  std::weak_ptr<CommonServiceNetImplDelegate> delegate_;
  // The key objects every request is started and stopped with.
  NotificationKey serverTimeKey_;
  NotificationKey questionaireKey_;
  NotificationKey bubblesInfosKey_;
  NotificationKey smsCaptchaKey_;
};

}  // namespace kelvo
