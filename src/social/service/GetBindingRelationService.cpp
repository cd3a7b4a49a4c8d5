#include "social/service/GetBindingRelationService.h"

#include <utility>

#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "social/model/SelectSinaFriend.h"
#include "social/model/SinaFriend.h"

namespace kelvo {
namespace {

constexpr const char* kRelationsPath = "result.value.bindingRelationShips";

std::string textIn(const Value& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool truthIn(const Value& record, const char* key) {
  const auto found = record.find(key);
  if (found == record.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  return found->is_number() && found->get<double>() != 0;
}

// The record's account, following or not; it binds the first friend with
// that Weibo id only.
void bindFirstMatch(const Value& record, const GetBindingRelationService::Friends& friends) {
  if (!record.is_object()) return;
  const std::string account = textIn(record, "account");
  for (const auto& entry : friends) {
    if (!entry || !entry->sinaFriend || entry->sinaFriend->sinaUid != account) continue;
    auto user = std::make_shared<User>();
    user->setUsername(textIn(record, "userName"));
    user->userId = textIn(record, "userId");
    user->relation = std::make_shared<UserRelation>();
    user->relation->isFollowing = truthIn(record, "following");
    entry->sinaFriend->user = std::move(user);
    entry->sinaFriend->isBinding = true;
    return;
  }
}

}  // namespace

std::shared_ptr<GetBindingRelationService> GetBindingRelationService::getInstance() {
  return sharedInstance<GetBindingRelationService>([] { return new GetBindingRelationService; });
}

GetBindingRelationService::GetBindingRelationService() = default;
GetBindingRelationService::~GetBindingRelationService() = default;

void GetBindingRelationService::startGetBindingRelation(const Friends& friends, int weiboType,
                                                        const std::shared_ptr<void>& object, FriendsBlock block) {
  const Value values{{"bindingAccounts", SelectSinaFriend::joinedUids(friends)}, {"bindingType", weiboType}};
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [friends, block = std::move(block)](const ServiceReply& reply) {
                     auto result = reply.result;
                     if (result->code == 0) {
                       const Value* relations = reply.json ? array(*reply.json, kRelationsPath) : nullptr;
                       if (relations) {
                         for (const Value& record : *relations) bindFirstMatch(record, friends);
                       } else {
                         result->code = ServiceResultObject::kMalformedReply;
                       }
                     }
                     if (block) block(friends, result);
                   }));
}

void GetBindingRelationService::stopGetBindingRelation(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
