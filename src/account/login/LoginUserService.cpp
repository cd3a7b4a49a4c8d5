#include "account/login/LoginUserService.h"

#include <any>
#include <cmath>
#include <utility>

#include "account/login/GetUserDetailService.h"
#include "account/model/User.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/data/DataDigest.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/http/HttpTaskQueue.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

constexpr const char* kResultKey = "result";
constexpr const char* kUserKey = "user";

std::int64_t serverSecondsNow() { return static_cast<std::int64_t>(std::floor(CommonUtil::getCurrentServerTime())); }

template <typename T>
std::shared_ptr<T> argument(const std::shared_ptr<HttpTaskQueue>& queue, const char* key) {
  auto found = queue->arguments().find(key);
  if (found == queue->arguments().end()) return nullptr;
  auto* value = std::any_cast<std::shared_ptr<T>>(&found->second);
  return value ? *value : nullptr;
}

}  // namespace

std::shared_ptr<LoginUserService> LoginUserService::getInstance() {
  return sharedInstance<LoginUserService>([] { return new LoginUserService; });
}

LoginUserService::LoginUserService() = default;
LoginUserService::~LoginUserService() = default;

void LoginUserService::startLoginUser(const std::string& account, const std::string& password,
                                      const std::shared_ptr<void>& object, LoginBlock block) {
  const std::int64_t startTime = serverSecondsNow();
  auto queue = createAndSaveTaskQueue(object.get());
  addVertifyUserTask(account, password, object, queue);
  addGetMyUserDetailTask(object, queue);
  std::weak_ptr<void> caller = object;
  queue->setFinalTask([caller, startTime, block = std::move(block)](const std::shared_ptr<HttpTaskQueue>& q) {
    auto result = argument<ServiceResultObject>(q, kResultKey);
    auto user = argument<User>(q, kUserKey);
    if (!result) {
      result = ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                         ServiceResultObject::kMalformedReplyDetail);
    }
    if (!result->success()) user.reset();
    if (result->success()) logLoginDurationWithStartTime(startTime);
    if (caller.lock() && block) block(user, result);
  });
  queue->start();
}

void LoginUserService::startLoginUserWithoutMd5(const std::string& account, const std::string& password,
                                                const std::shared_ptr<void>& object, LoginBlock block) {
  startLoginUser(account, DataDigest::md5(std::string_view(password)), object, std::move(block));
}

void LoginUserService::stopLoginUser(const void* object) { cancelAndClearQueue(object); }

void LoginUserService::startLogoutUserWithToken(const std::string& token, const std::shared_ptr<void>& object,
                                                ResultBlock block) {
  startHttpRequest(getRequestUrl("mobile/logout.json"), Value{{"token", token}}, object,
                   [block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (block) block(ServiceReply::of(observable).result);
                   });
}

void LoginUserService::stopLogoutUser(const void* object) {
  stopHttpRequest(getRequestUrl("mobile/logout.json"), object);
}

void LoginUserService::addVertifyUserTask(const std::string& account, const std::string& password,
                                          const std::shared_ptr<void>& object,
                                          const std::shared_ptr<HttpTaskQueue>& queue) {
  std::weak_ptr<HttpRequestService> service = weak_from_this();
  std::weak_ptr<void> caller = object;
  queue->addTaskUsingBlock([service, caller, account, password](const std::shared_ptr<HttpTaskQueue>& q) {
    auto task = HttpRequestTask::task();
    task->option = HttpRequestOption::option(HttpRequestOption::kPost);
    task->target = getRequestUrl("mobile/login.json");
    task->service = service;
    task->setObject(caller.lock());
    const auto app = AppDataProvider::getInstance();
    task->values = Value{{"account", account},
                         {"pwd", password},
                         {"auto", true},
                         {"p", "IOS"},
                         {"pv", KXDeviceManager::sharedManager()->getSystemVersion()},
                         {"vc", app->getVersionCode()},
                         {"vn", app->getVersionName()},
                         {"c", "AppStore"}};
    std::weak_ptr<HttpTaskQueue> weakQueue = q;
    task->handler = [weakQueue](const std::shared_ptr<HttpRequestObservable>& observable) {
      auto queue = weakQueue.lock();
      if (!queue) return;
      const ServiceReply reply = ServiceReply::of(observable);
      auto result = reply.result;
      queue->arguments()[kResultKey] = result;
      if (!result->success()) {
        queue->stop();
        return;
      }
      auto user = std::make_shared<User>();
      if (const Value* json = reply.json) {
        if (auto uid = CommonHttpRequestService::string(*json, "result.value.uid")) user->userId = *uid;
      }
      queue->arguments()[kUserKey] = user;
      queue->resume();
    };
    return task;
  });
}

void LoginUserService::addGetMyUserDetailTask(const std::shared_ptr<void>& object,
                                              const std::shared_ptr<HttpTaskQueue>& queue) {
  std::weak_ptr<void> caller = object;
  queue->addTaskUsingBlock([caller](const std::shared_ptr<HttpTaskQueue>& q) {
    std::weak_ptr<HttpTaskQueue> weakQueue = q;
    return GetUserDetailService::getInstance()->getMyUserDetailTask(
        argument<User>(q, kUserKey), caller.lock(),
        [weakQueue](const std::shared_ptr<User>&, const std::shared_ptr<ServiceResultObject>& result) {
          auto queue = weakQueue.lock();
          if (!queue) return;
          queue->arguments()[kResultKey] = result;
          if (result->success()) {
            queue->resume();
          } else {
            queue->arguments().erase(kUserKey);
            queue->stop();
          }
        });
  });
}

void LoginUserService::logLoginDurationWithStartTime(std::int64_t startTime) {
  KXUMSAgent::getInstance()->logEvent(kLoginEventId, kLoginEventId,
                                      static_cast<double>(serverSecondsNow() - startTime));
}

}  // namespace kelvo
