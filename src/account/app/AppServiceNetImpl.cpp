#include "account/app/AppServiceNetImpl.h"

#include <any>
#include <optional>

#include "account/app/AppServiceNetImplDelegate.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIDevice.h"

namespace kelvo {
namespace {

constexpr const char* kVerifyVersionPath = "mobile/iOS/verifyVersion.json";
constexpr const char* kAppSpreadCallbackPath = "appSpread/callBack.json";
constexpr const char* kOpenClientPath = "mobile/openclient.json";
constexpr const char* kFeedbackPath = "mobile/feedback.json";
// With no verify code in the reply no build counts as reviewed.
constexpr std::int64_t kMissingVerifyCode = 1;

std::string siteUrl(const char* path) { return ServerConfig::shared()->siteURL() + "/" + path; }

NotificationKey key(const char* text) { return std::make_shared<const std::string>(text); }

}  // namespace

std::shared_ptr<AppServiceNetImpl> AppServiceNetImpl::getInstance() {
  static const std::shared_ptr<AppServiceNetImpl> instance = [] {
    std::shared_ptr<AppServiceNetImpl> impl(new AppServiceNetImpl);
    impl->init();
    return impl;
  }();
  return instance;
}

AppServiceNetImpl::AppServiceNetImpl()
    : networkManager_(DataManager::getInstance()->dataNetManager()),
      feedbackKey_(key(kFeedbackKey)),
      verifyVersionKey_(key(kGetVerifyVersionKey)),
      appSpreadCallbackKey_(key(kGetAppSpreadCallbackKey)),
      requestAppSpreadKey_(key(kRequestAppSpreadKey)),
      openClientKey_(key(kOpenClientKey)) {}

AppServiceNetImpl::~AppServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(this); }

void AppServiceNetImpl::init() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &AppServiceNetImpl::handleGetVerifyVersion, kGetVerifyVersionKey);
  center->addObserver(self, &AppServiceNetImpl::handleGetAppSpreadCallback, kGetAppSpreadCallbackKey);
  center->addObserver(self, &AppServiceNetImpl::handleRequestAppSpread, kRequestAppSpreadKey);
  center->addObserver(self, &AppServiceNetImpl::handleOpenClient, kOpenClientKey);
  center->addObserver(self, &AppServiceNetImpl::handleFeedback, kFeedbackKey);
}

void AppServiceNetImpl::startGetVerifyVersion() {
  networkManager_->requestByGet(siteUrl(kVerifyVersionPath), verifyVersionKey_, nullptr, false);
}

void AppServiceNetImpl::cancelGetVerifyVersion() { networkManager_->stopOperationByKey(verifyVersionKey_); }

void AppServiceNetImpl::startGetAppSpreadCallback() {
  const std::string ifa = KXDeviceManager::sharedManager()->getIFA();
  if (ifa.empty()) return;
  networkManager_->requestByPost(siteUrl(kAppSpreadCallbackPath), Value{{"ifa", ifa}}, appSpreadCallbackKey_, nullptr,
                                 false);
}

void AppServiceNetImpl::cancelGetAppSpreadCallback() { networkManager_->stopOperationByKey(appSpreadCallbackKey_); }

void AppServiceNetImpl::startRequestAppSpread(const std::string& url) {
  networkManager_->requestByPost(url, Value(), requestAppSpreadKey_, nullptr, false);
}

void AppServiceNetImpl::startOpenClient() {
  networkManager_->requestByPost(siteUrl(kOpenClientPath), Value(), openClientKey_, nullptr, false);
}

void AppServiceNetImpl::startFeedback(const std::string& message) {
  auto device = UIDevice::currentDevice();
  Value values = Value::object();
  values["msg"] = message;
  values["deviceName"] = device->systemName();
  values["osVersion"] = device->systemVersion();
  values["versionName"] = Bundle::mainBundle()->shortVersionString();
  auto info = std::make_shared<Value>(Value{{"msg", message}});
  networkManager_->requestByPost(siteUrl(kFeedbackPath), values, feedbackKey_, info, false);
}

void AppServiceNetImpl::handleGetVerifyVersion(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const auto json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  std::int64_t verifyCode = kMissingVerifyCode;
  if (json && DataServiceTool::numberFromJsonObject(*json, "result.value.verifyVersionCode")) {
    verifyCode = DataServiceTool::getResultCode(*json, "result.value.verifyVersionCode");
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetVerifyVersion(result, verifyCode);
}

void AppServiceNetImpl::handleGetAppSpreadCallback(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const auto json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  Value urls;
  if (json) {
    if (const Value* map = DataServiceTool::objectFromJsonObject(*json, "result.value.callBackUrlMap")) urls = *map;
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetAppSpreadCallback(result, urls);
}

void AppServiceNetImpl::handleRequestAppSpread(const Notification& notification) {
  // Parsed so the reply is logged like any other; nothing reads it.
  ServiceResultObject ignored;
  (void)ServiceReply::read(notification, DataServiceTool::kResultCodeKey, ignored);
}

void AppServiceNetImpl::handleOpenClient(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const auto json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfOpenClient(result);
}

void AppServiceNetImpl::handleFeedback(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const auto json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  std::string message;
  if (const Value& info = notification.userInfo(); info.is_object() && info.contains("msg") && info["msg"].is_string()) {
    message = info["msg"].get<std::string>();
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfFeedback(result, message);
}

}  // namespace kelvo
