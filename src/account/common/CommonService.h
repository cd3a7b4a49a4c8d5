// The older common facade that screens call for the server clock, the
// questionnaire, the chat-bubble catalogue and the SMS captchas of
// registration and password retrieval. Each reply goes to the delegate of
// its operation: code 0 to the success call, any other code to the failure
// call; with no delegate the reply is dropped. Process-wide singleton
// (getInstance), the delegate of CommonServiceNetImpl; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/common/CommonServiceNetImplDelegate.h"

namespace kelvo {

class CommonServiceNetImpl;
class GetBubblesInfosDelegate;
class GetQuestionaireDelegate;
class GetServerTimeDelegate;
class SendSMSCaptchaDelegate;

class CommonService : public CommonServiceNetImplDelegate, public std::enable_shared_from_this<CommonService> {
 public:
  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<CommonService> getInstance();
  ~CommonService() override;

  // Delegates, one per operation; not retained.
  void setGetServerTimeDelegate(const std::shared_ptr<GetServerTimeDelegate>& d) { getServerTimeDelegate_ = d; }
  void setGetQuestionaireDelegate(const std::shared_ptr<GetQuestionaireDelegate>& d) { getQuestionaireDelegate_ = d; }
  void setGetBubblesInfosDelegate(const std::shared_ptr<GetBubblesInfosDelegate>& d) { getBubblesInfosDelegate_ = d; }
  void setSendSMSCaptchaDelegate(const std::shared_ptr<SendSMSCaptchaDelegate>& d) { sendSMSCaptchaDelegate_ = d; }
  std::shared_ptr<GetServerTimeDelegate> getServerTimeDelegate() const { return getServerTimeDelegate_.lock(); }
  std::shared_ptr<GetQuestionaireDelegate> getQuestionaireDelegate() const { return getQuestionaireDelegate_.lock(); }
  std::shared_ptr<GetBubblesInfosDelegate> getBubblesInfosDelegate() const { return getBubblesInfosDelegate_.lock(); }
  std::shared_ptr<SendSMSCaptchaDelegate> sendSMSCaptchaDelegate() const { return sendSMSCaptchaDelegate_.lock(); }

  // "mobile/serviceTime.json": the server's time in milliseconds and its
  // date text.
  void startGetServerTime();
  void cancelGetServerTime();
  // "mobile/i/item/bubble/bubblesinfos.json": the bubble dictionaries.
  void startGetBubblesInfos();
  void cancelGetBubbleInfos();
  // "mobile/phoneCaptcha.json" for `phone`, with `imageCaptcha` when given.
  void startSendSMSCaptcha(const std::string& phone, const std::optional<std::string>& imageCaptcha);
  void cancelSendSMSCaptcha();
  // "mobile/questionnaire4TiWenKa.json".
  void startGetQuestionaire();
  void cancelGetQuestionaire();

  // CommonServiceNetImplDelegate.
  void resultOfGetServerTime(const std::shared_ptr<ServiceResultObject>& result,
                             const std::shared_ptr<ServerTime>& serverTime) override;
  void resultOfGetQuestionaire(const std::shared_ptr<ServiceResultObject>& result,
                               const std::shared_ptr<Questionaire>& questionaire) override;
  void resultOfGetBubblesInfos(const std::shared_ptr<ServiceResultObject>& result, const Value& bubblesInfos) override;
  void resultOfSendSMSCaptcha(const std::shared_ptr<ServiceResultObject>& result, const std::string& phone) override;

 private:
  CommonService();

  std::shared_ptr<CommonServiceNetImpl> netImpl_;
  std::weak_ptr<GetServerTimeDelegate> getServerTimeDelegate_;
  std::weak_ptr<GetQuestionaireDelegate> getQuestionaireDelegate_;
  std::weak_ptr<GetBubblesInfosDelegate> getBubblesInfosDelegate_;
  std::weak_ptr<SendSMSCaptchaDelegate> sendSMSCaptchaDelegate_;
};

}  // namespace kelvo
