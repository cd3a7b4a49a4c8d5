#include "account/common/CommonServiceNetImpl.h"

#include <any>
#include <utility>

#include "account/common/CommonServiceNetImplDelegate.h"
#include "account/common/PhoneCaptchaRequest.h"
#include "account/common/Questionaire.h"
#include "account/common/ServerTime.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

std::string siteUrl(const char* path) { return ServerConfig::shared()->siteURL() + "/" + path; }

NotificationKey makeKey(const char* text) { return std::make_shared<const std::string>(text); }


}  // namespace

std::shared_ptr<CommonServiceNetImpl> CommonServiceNetImpl::getInstance() {
  static const std::shared_ptr<CommonServiceNetImpl> instance = [] {
    std::shared_ptr<CommonServiceNetImpl> made(new CommonServiceNetImpl);
    made->observeReplies();
    return made;
  }();
  return instance;
}

CommonServiceNetImpl::CommonServiceNetImpl()
    : networkManager_(DataManager::getInstance()->dataNetManager()),
      serverTimeKey_(makeKey(kGetServerTimeKey)),
      questionaireKey_(makeKey(kGetQuestionaireKey)),
      bubblesInfosKey_(makeKey(kGetBubblesInfosKey)),
      smsCaptchaKey_(makeKey(kSendSMSCaptchaKey)) {}

CommonServiceNetImpl::~CommonServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(this); }

void CommonServiceNetImpl::observeReplies() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &CommonServiceNetImpl::handleGetServerTime, kGetServerTimeKey);
  center->addObserver(self, &CommonServiceNetImpl::handleGetQuestionaire, kGetQuestionaireKey);
  center->addObserver(self, &CommonServiceNetImpl::handleGetBubblesInfos, kGetBubblesInfosKey);
  center->addObserver(self, &CommonServiceNetImpl::handleSendSMSCaptcha, kSendSMSCaptchaKey);
}

// ---- Requests ----

void CommonServiceNetImpl::startGetServerTime() {
  networkManager_->requestByGet(siteUrl(kServerTimePath), serverTimeKey_, nullptr, false);
}

void CommonServiceNetImpl::cancelGetServerTime() { networkManager_->stopOperationByKey(serverTimeKey_); }

void CommonServiceNetImpl::startGetQuestionaire() {
  networkManager_->requestByGet(siteUrl(kQuestionairePath), questionaireKey_, nullptr, false);
}

void CommonServiceNetImpl::cancelGetQuestionaire() { networkManager_->stopOperationByKey(questionaireKey_); }

void CommonServiceNetImpl::startGetBubblesInfos() {
  networkManager_->requestByGet(siteUrl(kBubblesInfosPath), bubblesInfosKey_, nullptr, false);
}

void CommonServiceNetImpl::cancelGetBubbleInfos() { networkManager_->stopOperationByKey(bubblesInfosKey_); }

void CommonServiceNetImpl::startSendSMSCaptcha(const std::string& phone,
                                               const std::optional<std::string>& imageCaptcha) {
  Value values = PhoneCaptchaRequest::values(phone, imageCaptcha, false);
  auto info = std::make_shared<Value>(Value{{kPhoneNumberInfoKey, phone}});
  networkManager_->requestByGet(siteUrl(PhoneCaptchaRequest::kPath), values, smsCaptchaKey_, info, false);
}

void CommonServiceNetImpl::cancelSendSMSCaptcha() { networkManager_->stopOperationByKey(smsCaptchaKey_); }

// ---- Replies ----

void CommonServiceNetImpl::handleGetServerTime(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  auto serverTime = std::make_shared<ServerTime>();
  if (std::optional<Value> json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result)) {
    const Value* millis = DataServiceTool::numberFromJsonObject(*json, "result.value.currentTimeMillis");
    std::optional<std::string> date = DataServiceTool::stringFromJsonObject(*json, "result.value.date");
    if (!millis || !date) result->code = ServiceResultObject::kMalformedReply;
    if (millis) serverTime->currentMills = millis->is_boolean() ? (millis->get<bool>() ? 1 : 0) : millis->get<double>();
    if (date) serverTime->dateString = *date;
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetServerTime(result, serverTime);
}

void CommonServiceNetImpl::handleGetQuestionaire(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  auto questionaire = std::make_shared<Questionaire>();
  if (std::optional<Value> json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result)) {
    const Value* hasDone = DataServiceTool::numberFromJsonObject(*json, "result.value.hasDone");
    const Value* chargeOnline = DataServiceTool::numberFromJsonObject(*json, "result.value.chongzhiOnline");
    if (!hasDone || !chargeOnline) result->code = ServiceResultObject::kMalformedReply;
    questionaire->hasDoneResearch = DataServiceTool::booleanFromJsonObject(*json, "result.value.hasDone");
    questionaire->isChargeOnline = DataServiceTool::booleanFromJsonObject(*json, "result.value.chongzhiOnline");
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetQuestionaire(result, questionaire);
}

void CommonServiceNetImpl::handleGetBubblesInfos(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  Value bubbles = Value::array();
  // The catalogue carries no result code: any non-empty JSON reply is read.
  if (std::optional<Value> json = ServiceReply::read(notification, std::nullopt, *result)) {
    const Value* list = json->is_object() ? DataServiceTool::arrayFromJsonObject(*json, "bubbles") : nullptr;
    if (!list) {
      result->code = ServiceResultObject::kMalformedReply;
    } else {
      // The first entry that is not a dictionary ends the list.
      for (const Value& entry : *list) {
        if (!entry.is_object()) break;
        bubbles.push_back(entry);
      }
    }
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetBubblesInfos(result, bubbles);
}

void CommonServiceNetImpl::handleSendSMSCaptcha(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  std::string phone;
  if (std::optional<std::string> stored =
          DataServiceTool::stringFromJsonObject(notification.userInfo(), kPhoneNumberInfoKey)) {
    phone = *stored;
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfSendSMSCaptcha(result, phone);
}

}  // namespace kelvo
