#include "account/app/AppService.h"

#include "account/app/AppServiceNetImpl.h"
#include "account/app/FeedbackDelegate.h"
#include "account/app/GetAppSpreadCallbackDelegate.h"
#include "account/app/GetVerifyVersionDelegate.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {

std::shared_ptr<AppService> AppService::getInstance() {
  static const std::shared_ptr<AppService> instance = [] {
    std::shared_ptr<AppService> service(new AppService);
    service->netImpl_ = AppServiceNetImpl::getInstance();
    service->netImpl_->setDelegate(service);
    return service;
  }();
  return instance;
}

void AppService::startGetVerifyVersion() { netImpl_->startGetVerifyVersion(); }
void AppService::cancelGetVerifyVersion() { netImpl_->cancelGetVerifyVersion(); }
void AppService::startGetAppSpreadCallback() { netImpl_->startGetAppSpreadCallback(); }
void AppService::cancelGetAppSpreadCallback() { netImpl_->cancelGetAppSpreadCallback(); }
void AppService::requestAppSpread(const std::string& url) { netImpl_->startRequestAppSpread(url); }
void AppService::startOpenClient() { netImpl_->startOpenClient(); }
void AppService::startFeedback(const std::string& message) { netImpl_->startFeedback(message); }
void AppService::startCheckAppVersion() { netImpl_->startCheckAppVersion(); }
void AppService::cancelCheckAppVersion() { netImpl_->cancelCheckAppVersion(); }

void AppService::resultOfFeedback(const std::shared_ptr<ServiceResultObject>& result, const std::string& message) {
  auto delegate = feedbackDelegate.lock();
  if (!delegate) return;
  if (result->code == 0) {
    delegate->didFeedbackSuccess(message);
  } else {
    delegate->didFeedbackFail(result, message);
  }
}

void AppService::resultOfCheckAppVersion(const std::shared_ptr<ServiceResultObject>& /*result*/,
                                         const Value& /*reply*/) {}

void AppService::resultOfGetVerifyVersion(const std::shared_ptr<ServiceResultObject>& result, std::int64_t verifyCode) {
  auto delegate = getVerifyVersionDelegate.lock();
  if (!delegate) return;
  if (result->code == 0) {
    delegate->didGetVerifyVersionCodeSuccess(verifyCode);
  } else {
    delegate->didGetVerifyVersionCodeFail(result);
  }
}

void AppService::resultOfGetAppSpreadCallback(const std::shared_ptr<ServiceResultObject>& result,
                                              const Value& callBackUrlMap) {
  auto delegate = getAppSpreadCallbackDelegate.lock();
  if (!delegate) return;
  if (result->code == 0) {
    delegate->didGetAppSpreadCallbackSuccess(callBackUrlMap);
  } else {
    delegate->didGetAppSpreadCallbackFail(result);
  }
}

void AppService::resultOfOpenClient(const std::shared_ptr<ServiceResultObject>& /*result*/) {}

}  // namespace kelvo
