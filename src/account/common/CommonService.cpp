#include "account/common/CommonService.h"

#include "account/common/CommonServiceNetImpl.h"
#include "account/common/GetBubblesInfosDelegate.h"
#include "account/common/GetQuestionaireDelegate.h"
#include "account/common/GetServerTimeDelegate.h"
#include "account/common/SendSMSCaptchaDelegate.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

// The older services know one success code.
bool succeeded(const ServiceResultObject& result) { return result.code == 0; }

}  // namespace

std::shared_ptr<CommonService> CommonService::getInstance() {
  static const std::shared_ptr<CommonService> instance = [] {
    std::shared_ptr<CommonService> made(new CommonService);
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

CommonService::CommonService() : netImpl_(CommonServiceNetImpl::getInstance()) {}
CommonService::~CommonService() = default;

void CommonService::startGetServerTime() { netImpl_->startGetServerTime(); }
void CommonService::cancelGetServerTime() { netImpl_->cancelGetServerTime(); }
void CommonService::startGetBubblesInfos() { netImpl_->startGetBubblesInfos(); }
void CommonService::cancelGetBubbleInfos() { netImpl_->cancelGetBubbleInfos(); }
void CommonService::startGetQuestionaire() { netImpl_->startGetQuestionaire(); }
void CommonService::cancelGetQuestionaire() { netImpl_->cancelGetQuestionaire(); }

void CommonService::startSendSMSCaptcha(const std::string& phone, const std::optional<std::string>& imageCaptcha) {
  netImpl_->startSendSMSCaptcha(phone, imageCaptcha);
}

void CommonService::cancelSendSMSCaptcha() { netImpl_->cancelSendSMSCaptcha(); }

void CommonService::resultOfGetServerTime(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::shared_ptr<ServerTime>& serverTime) {
  auto delegate = getServerTimeDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetServerTimeSuccess(serverTime);
  } else {
    delegate->didGetServerTimeFail(result);
  }
}

void CommonService::resultOfGetQuestionaire(const std::shared_ptr<ServiceResultObject>& result,
                                            const std::shared_ptr<Questionaire>& questionaire) {
  auto delegate = getQuestionaireDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetQuestionaireSuccess(questionaire);
  } else {
    delegate->didGetQuestionaireFail(result);
  }
}

void CommonService::resultOfGetBubblesInfos(const std::shared_ptr<ServiceResultObject>& result,
                                            const Value& bubblesInfos) {
  auto delegate = getBubblesInfosDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetBubbleInfosSuccess(bubblesInfos);
  } else {
    delegate->didGetBubbleInfosFail(result);
  }
}

void CommonService::resultOfSendSMSCaptcha(const std::shared_ptr<ServiceResultObject>& result,
                                           const std::string& phone) {
  auto delegate = sendSMSCaptchaDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didSendSMSCaptchaSuccess(phone);
  } else {
    delegate->didSendSMSCaptchaFail(result, phone);
  }
}

}  // namespace kelvo
