#include "account/login/GetUserDetailService.h"

#include <string>
#include <utility>

#include "account/login/UserInfoProvider.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

constexpr std::uint64_t kHalfAMonthSeconds = 1296000;

void mapInto(const Value* json, const char* configuration, const std::shared_ptr<User>& user) {
  if (!json || !json->is_object() || !user) return;
  JsonDeserializer::shareDeserializer()->deserialize(*json, configuration,
                                                     JsonMappedValue::dictionary({{"user", user}}));
}

}  // namespace

std::shared_ptr<GetUserDetailService> GetUserDetailService::getInstance() {
  return sharedInstance<GetUserDetailService>([] { return new GetUserDetailService; });
}

GetUserDetailService::GetUserDetailService() = default;
GetUserDetailService::~GetUserDetailService() = default;

std::shared_ptr<HttpRequestTask> GetUserDetailService::getMyUserDetailTask(const std::shared_ptr<User>& user,
                                                                           const std::shared_ptr<void>& object,
                                                                           UserBlock block) {
  auto task = HttpRequestTask::task();
  task->target = getRequestUrl("mobile/myinfo.json");
  task->setObject(object);
  task->service = weak_from_this();
  task->handler = ServiceReply::whenFinished(object, [user, block = std::move(block)](const ServiceReply& reply) {
    auto result = reply.result;
    if (result->success()) {
      const Value* json = reply.json;
      mapInto(json, "getMyUserDetail", user);
      if (json) saveWeiboAccountFromJson(*json);
      // With no user to fill there is no id to keep the reply under.
      const Bytes& body = reply.observable->source ? reply.observable->source->receiveData : Bytes{};
      if (user) UserInfoProvider::saveMyUserInfo(std::string(body.begin(), body.end()), user->userId);
    }
    if (block) block(user, result);
  });
  return task;
}

void GetUserDetailService::startGetMyUserDetail(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object,
                                                UserBlock block) {
  startHttpTask(getMyUserDetailTask(user, object, std::move(block)));
}

void GetUserDetailService::startGetMyUserDetail(const std::shared_ptr<void>& object, UserBlock block) {
  startGetMyUserDetail(UserCenter::myUserCenter()->myUser(), object, std::move(block));
}

void GetUserDetailService::stopGetMyUserDetail(const void* object) {
  stopHttpRequest(getRequestUrl("mobile/myinfo.json"), object);
}

void GetUserDetailService::startGetOtherUserDetail(const std::shared_ptr<User>& user,
                                                   const std::shared_ptr<void>& object, UserBlock block) {
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kNetworkFirst, kHalfAMonthSeconds),
                   getRequestUrl("mobile/oneinfo.json"), Value{{"userIdString", user->userId}}, object,
                   ServiceReply::whenFinished(object, [user, block = std::move(block)](const ServiceReply& reply) {
                     auto result = reply.result;
                     if (result->success()) mapInto(reply.json, "getOtherUserDetail", user);
                     if (block) block(user, result);
                   }));
}

void GetUserDetailService::stopGetOtherUserDetail(const void* object) {
  stopHttpRequest(getRequestUrl("mobile/oneinfo.json"), object);
}

void GetUserDetailService::startGetUserExInfo(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object,
                                              ResultBlock block) {
  startHttpRequest(getRequestUrl("mobile/myExInfo.json"), Value(), object,
                   ServiceReply::whenFinished(object, [user, block = std::move(block)](const ServiceReply& reply) {
                     auto result = reply.result;
                     if (result->success()) mapInto(reply.json, "getMyUserExInfo", user);
                     if (block) block(result);
                   }));
}

void GetUserDetailService::stopGetUserExInfo(const void* object) {
  stopHttpRequest(getRequestUrl("mobile/myExInfo.json"), object);
}

void GetUserDetailService::saveWeiboAccountFromJson(const Value& json) {
  // Only accounts the reply names are saved: an empty or missing one keeps
  // what the manager holds.
  const Value* value = nullptr;
  if (auto result = json.find("result"); result != json.end() && result->is_object()) {
    if (auto found = result->find("value"); found != result->end() && found->is_object()) value = &*found;
  }
  if (!value) return;
  const std::pair<const char*, int> kinds[] = {{"xlBindingAccount", WeiboAccount::kSinaWeibo},
                                               {"txBindingAccount", WeiboAccount::kTencentWeibo}};
  for (const auto& [key, type] : kinds) {
    auto found = value->find(key);
    if (found == value->end() || !found->is_string() || found->get<std::string>().empty()) continue;
    WeiboManager::sharedManager()->saveAccount(WeiboAccount::weiboAccountWithType(type, found->get<std::string>()));
  }
}

}  // namespace kelvo
