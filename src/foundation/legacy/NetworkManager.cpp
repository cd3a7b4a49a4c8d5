#include "foundation/legacy/NetworkManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/data/DataExtension.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/legacy/NetworkManagerDelegate.h"
#include "foundation/log/KXLog.h"
#include "foundation/log/LoggerManager.h"
#include "foundation/service/HttpStatusRule.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() = default;

// ---- Notification forms ----

bool NetworkManager::requestByGet(const std::string& url, const Value& value, const NotificationKey& notification,
                                  const NetworkUserInfo& info, bool schedule) {
  return requestByGet(url, value, std::shared_ptr<HttpPostData>(), notification, info, schedule);
}

bool NetworkManager::requestByGet(const std::string& url, const NotificationKey& notification,
                                  const NetworkUserInfo& info, bool schedule) {
  return requestByGet(url, Value(), std::shared_ptr<HttpPostData>(), notification, info, schedule);
}

bool NetworkManager::requestByPost(const std::string& url, const Value& value, const NotificationKey& notification,
                                   const NetworkUserInfo& info, bool schedule) {
  return requestByPost(url, value, std::shared_ptr<HttpPostData>(), notification, info, schedule);
}

bool NetworkManager::requestByGet(const std::string& url, const Value& value,
                                  const std::shared_ptr<HttpPostData>& /*data*/, const NotificationKey& notification,
                                  const NetworkUserInfo& info, bool /*schedule*/) {
  return startRequest(0, url, value, notification, info, nullptr);
}

bool NetworkManager::requestByPost(const std::string& url, const Value& value,
                                   const std::shared_ptr<HttpPostData>& /*data*/, const NotificationKey& notification,
                                   const NetworkUserInfo& info, bool /*schedule*/) {
  return startRequest(HttpRequestOption::kPost, url, value, notification, info, nullptr);
}

// ---- Delegate forms ----

bool NetworkManager::requestByPost(const std::string& url, const Value& value,
                                   const std::shared_ptr<NetworkManagerDelegate>& delegate, const NotificationKey& key,
                                   const NetworkUserInfo& info, bool schedule) {
  return requestByPost(url, value, std::shared_ptr<HttpPostData>(), delegate, key, info, schedule);
}

bool NetworkManager::requestByPost(const std::string& url, const Value& value,
                                   const std::shared_ptr<HttpPostData>& /*data*/,
                                   const std::shared_ptr<NetworkManagerDelegate>& delegate, const NotificationKey& key,
                                   const NetworkUserInfo& info, bool /*schedule*/) {
  return startRequest(HttpRequestOption::kPost, url, value, key, info ? info : std::make_shared<Value>(Value::object()),
                      delegate);
}

bool NetworkManager::requestByGet(const std::string& url, const std::shared_ptr<NetworkManagerDelegate>& delegate,
                                  const NotificationKey& key, const NetworkUserInfo& info, bool schedule) {
  return requestByGet(url, delegate, Value(), std::shared_ptr<HttpPostData>(), key, info, schedule);
}

bool NetworkManager::requestByGet(const std::string& url, const std::shared_ptr<NetworkManagerDelegate>& delegate,
                                  const Value& value, const NotificationKey& key, const NetworkUserInfo& info,
                                  bool schedule) {
  return requestByGet(url, delegate, value, std::shared_ptr<HttpPostData>(), key, info, schedule);
}

bool NetworkManager::requestByGet(const std::string& url, const std::shared_ptr<NetworkManagerDelegate>& delegate,
                                  const Value& value, const std::shared_ptr<HttpPostData>& /*data*/,
                                  const NotificationKey& key, const NetworkUserInfo& info, bool /*schedule*/) {
  return startRequest(0, url, value, key, info ? info : std::make_shared<Value>(Value::object()), delegate);
}

// ---- Starting and delivering ----

bool NetworkManager::startRequest(std::uint64_t type, const std::string& url, const Value& value,
                                  const NotificationKey& key, const NetworkUserInfo& info,
                                  std::shared_ptr<NetworkManagerDelegate> delegate) {
  auto item = std::make_shared<NetworkOperationItem>();
  item->url = url;
  item->key = key;
  item->userInfo = info;
  item->delegate = std::move(delegate);
  requestQueue_.push_back(item);

  // The queue holds the item (the request's caller object) until delivery;
  // the handler holds neither it nor the manager.
  std::weak_ptr<NetworkManager> weakSelf = std::static_pointer_cast<NetworkManager>(shared_from_this());
  std::weak_ptr<NetworkOperationItem> weakItem = item;
  HttpRequestHandler handler = ServiceReply::whenFinished(item, [weakSelf, weakItem](const ServiceReply& reply) {
    auto self = weakSelf.lock();
    auto delivered = weakItem.lock();
    const auto& source = reply.observable->source;
    if (!self || !delivered || !source) return;
    // Out of the queue before anyone hears of it: the receiver may start or
    // stop requests of its own.
    if (!self->removeItem(delivered.get())) return;
    if (reply.result->success()) {
      // The preprocessor's parse of these bytes travels with them, sharing
      // the finished request rather than copying the reply.
      std::shared_ptr<const Value> parsed;
      if (reply.json) parsed = std::shared_ptr<const Value>(reply.observable, reply.json);
      self->requestFinished(source->receiveData, delivered, std::move(parsed));
    } else {
      self->requestFailed(*source, delivered, reply.result);
    }
  });
  try {
    startHttpRequest(HttpRequestOption::option(type), url, value, item, std::move(handler));
  } catch (...) {
    removeItem(item.get());
    throw;
  }
  return true;
}

void NetworkManager::requestFinished(const Bytes& data, const std::shared_ptr<NetworkOperationItem>& item,
                                     std::shared_ptr<const Value> parsed) {
  logResponse(data);
  if (!item) return;
  if (auto delegate = std::exchange(item->delegate, nullptr)) {
    delegate->didRequestSuccess(data, item->key, item->userInfo);
    return;
  }
  post(*item, data, std::move(parsed));
}

void NetworkManager::logResponse(const Bytes& data) {
  auto logger = LoggerManager::getInstance();
  // A whole reply is long: build its text only for an observer that takes it.
  if (!logger->isLogging()) return;
  std::string text = DataExtension::UTF8String(data).value_or("(null)");
  // The log shows the text as a C string, up to its first NUL.
  text.resize(std::strlen(text.c_str()));
  logger->logResponseText(std::move(text));
}

void NetworkManager::requestFailed(const HttpRequestSource& source, const std::shared_ptr<NetworkOperationItem>& item,
                                   std::shared_ptr<const ServiceResultObject> result) {
  const std::string description = source.error ? source.error->description : "(null)";
  LoggerManager::getInstance()->logResponse("%s", description.c_str());
  if (!item) return;
  if (auto delegate = std::exchange(item->delegate, nullptr)) {
    delegate->didRequestFail(source.error, item->key, item->userInfo);
    return;
  }
  // An error page (a proxy's 502, a missing route's 404) may hold a body
  // that reads as success by its code alone; its status decides instead.
  if (HttpStatusRule::isJudgedByBody(source.httpResponse.statusCode)) result = nullptr;
  post(*item, source.receiveData.empty() ? std::nullopt : std::optional<Bytes>(source.receiveData), nullptr,
       std::move(result));
}

void NetworkManager::post(const NetworkOperationItem& item, std::optional<Bytes> data,
                          std::shared_ptr<const Value> parsed,
                          std::shared_ptr<const ServiceResultObject> statusFailure) {
  if (!item.key) {
    KXLog("older request of %s has no key: its reply is not announced", item.url.c_str());
    return;
  }
  Notification notification;
  notification.name = *item.key;
  if (data) notification.object = std::move(*data);
  notification.userInfoPtr = item.userInfo;
  if (parsed) notification.userInfoObjects[ServiceReply::kParsedReplyKey] = std::move(parsed);
  if (statusFailure) notification.userInfoObjects[HttpStatusRule::kFailureResultKey] = std::move(statusFailure);
  NotificationCenter::defaultCenter()->post(notification);
}

// ---- Stopping ----

template <typename Match>
void NetworkManager::stopOperations(Match matches) {
  std::vector<std::shared_ptr<NetworkOperationItem>> stopped;
  for (const auto& item : requestQueue_) {
    if (matches(*item)) stopped.push_back(item);
  }
  for (const auto& item : stopped) {
    stopHttpRequest(std::optional<std::string>(item->url), item.get());
    removeItem(item.get());
  }
}

void NetworkManager::stopOperationByKey(const NotificationKey& key) {
  if (!key) return;
  stopOperations([&key](const NetworkOperationItem& item) { return item.key == key; });
}

void NetworkManager::stopOperationByInfo(const NetworkUserInfo& info) {
  if (!info) return;
  stopOperations([&info](const NetworkOperationItem& item) { return item.userInfo == info; });
}

void NetworkManager::stopAllOperations() {
  stopOperations([](const NetworkOperationItem&) { return true; });
}

bool NetworkManager::removeItem(const NetworkOperationItem* item) {
  auto found = std::find_if(requestQueue_.begin(), requestQueue_.end(),
                            [item](const auto& queued) { return queued.get() == item; });
  if (found == requestQueue_.end()) return false;
  requestQueue_.erase(found);
  return true;
}

}  // namespace kelvo
