#include "account/app/AppServiceNetImpl.h"

#include <any>
#include <optional>

#include "account/app/AppServiceNetImplDelegate.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/NetworkManager.h"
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

// The reply bytes a notification carries; null when none arrived.
const Bytes* replyBytes(const Notification& notification) { return std::any_cast<Bytes>(&notification.object); }

struct Parsed {
  std::shared_ptr<ServiceResultObject> result = std::make_shared<ServiceResultObject>();
  std::optional<Value> json;
};

Parsed parse(const Notification& notification) {
  Parsed parsed;
  parsed.json = DataServiceTool::resultForJsonData(replyBytes(notification), std::string(DataServiceTool::kResultCodeKey),
                                                   false, *parsed.result);
  return parsed;
}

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
  Parsed parsed = parse(notification);
  std::int64_t verifyCode = kMissingVerifyCode;
  if (parsed.json && DataServiceTool::numberFromJsonObject(*parsed.json, "result.value.verifyVersionCode")) {
    verifyCode = DataServiceTool::getResultCode(*parsed.json, "result.value.verifyVersionCode");
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetVerifyVersion(parsed.result, verifyCode);
}

void AppServiceNetImpl::handleGetAppSpreadCallback(const Notification& notification) {
  Parsed parsed = parse(notification);
  Value urls;
  if (parsed.json) {
    if (const Value* map = DataServiceTool::objectFromJsonObject(*parsed.json, "result.value.callBackUrlMap")) urls = *map;
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetAppSpreadCallback(parsed.result, urls);
}

void AppServiceNetImpl::handleRequestAppSpread(const Notification& notification) {
  // Parsed so the reply is logged like any other; nothing reads it.
  (void)parse(notification);
}

void AppServiceNetImpl::handleOpenClient(const Notification& notification) {
  Parsed parsed = parse(notification);
  if (auto delegate = delegate_.lock()) delegate->resultOfOpenClient(parsed.result);
}

void AppServiceNetImpl::handleFeedback(const Notification& notification) {
  Parsed parsed = parse(notification);
  std::string message;
  if (const Value& info = notification.userInfo(); info.is_object() && info.contains("msg") && info["msg"].is_string()) {
    message = info["msg"].get<std::string>();
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfFeedback(parsed.result, message);
}

}  // namespace kelvo
