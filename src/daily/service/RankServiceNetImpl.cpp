/*
 * Requests one leaderboard list and turns its reply into user entries. The rank and date types
 * travel in the request's info and come back in the notification's userInfo. The holder travels in
 * the objects slot, so that cancelGetRankingData(holder) can match on it. The handler takes the
 * request, reads the code and body, and keeps only complete entries. It then reports through the
 * weak delegate.
 */
#include "daily/service/RankServiceNetImpl.h"

#include <any>
#include <utility>

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"

namespace kelvo {
namespace {

// These keys name the types in the info sent with a request and read back from the reply's
// userInfo.
constexpr const char* kRankTypeKey = "rank$type";
constexpr const char* kDateTypeKey = "date$type";

// Missing or out-of-range numbers become 0.
std::int64_t rankIntegerOf(const Value* number) {
  return number ? NumberRange::integerInRange(*number).value_or(0) : 0;
}

// One list entry, or null when the item lacks its id, name, score or place.
std::shared_ptr<User> rankEntryOf(const Value& item) {
  const auto userId = DataServiceTool::stringFromJsonObject(item, "uId");
  const auto name = DataServiceTool::stringFromJsonObject(item, "uName");
  const Value* score = DataServiceTool::numberFromJsonObject(item, "score");
  const Value* place = DataServiceTool::numberFromJsonObject(item, "rank");
  if (!userId || !name || !score || !place) return nullptr;
  auto user = std::make_shared<User>();
  user->userId = *userId;
  user->setUsername(*name);
  // A missing picture gives an empty address, not a dropped entry.
  user->headURL = DataServiceTool::stringFromJsonObject(item, "upicUrl").value_or("");
  auto rank = std::make_shared<UserRank>();
  rank->score = rankIntegerOf(score);
  // The server counts places from 0.
  rank->position = rankIntegerOf(place) + 1;
  user->rank = std::move(rank);
  // A missing "starType" gives 0.
  user->masterType = rankIntegerOf(DataServiceTool::numberFromJsonObject(item, "starType"));
  return user;
}

}  // namespace

std::shared_ptr<RankServiceNetImpl> RankServiceNetImpl::getInstance() {
  static const std::shared_ptr<RankServiceNetImpl> instance(new RankServiceNetImpl);
  return instance;
}

RankServiceNetImpl::RankServiceNetImpl()
    : requests_(DataManager::getInstance()->dataNetManager(), {kGetRankingKey}) {
  // The instance lives until the process ends; the observer goes with it.
  token_ = NotificationCenter::defaultCenter()->addObserver(
      kGetRankingKey, nullptr, [this](const Notification& note) { handleGetRankingData(note); });
}

RankServiceNetImpl::~RankServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(token_); }

void RankServiceNetImpl::startGetRankingData(std::int64_t listId, std::int64_t rankType, std::int64_t dateType,
                                             const void* holder) {
  // Always the first page: offset 0, up to kRankingLimit entries.
  const Value values = {{"offset", 0}, {"limit", kRankingLimit}, {"topId", listId}};
  // The fifth argument is echoed as userInfo; the holder, the sixth, is what cancelIf receives as
  // the request's objects.
  requests_.send(kGetRankingKey, false, kRankingPath, values, Value{{kRankTypeKey, rankType}, {kDateTypeKey, dateType}},
                 holder);
}

void RankServiceNetImpl::cancelGetRankingData() { requests_.cancel(kGetRankingKey); }

void RankServiceNetImpl::cancelGetRankingData(const void* holder) {
  requests_.cancelIf(kGetRankingKey, [holder](const std::any& objects) {
    // Holders were stored as plain `const void*`, so that is the only type matched here.
    const auto* sentFor = std::any_cast<const void*>(&objects);
    return sentFor && *sentFor == holder;
  });
}

void RankServiceNetImpl::handleGetRankingData(const Notification& notification) {
  requests_.take(notification);
  const Value& info = notification.userInfo();
  // A non-object userInfo gives types 0 and 0.
  const std::int64_t rankType =
      info.is_object() ? rankIntegerOf(DataServiceTool::numberFromJsonObject(info, kRankTypeKey)) : 0;
  const std::int64_t dateType =
      info.is_object() ? rankIntegerOf(DataServiceTool::numberFromJsonObject(info, kDateTypeKey)) : 0;
  auto result = std::make_shared<ServiceResultObject>();
  const auto json = ServiceReply::readShared(notification, DataServiceTool::kResultCodeKey, *result);
  RankUsers users;
  std::int64_t myPlace = 0;
  if (json) {
    myPlace = static_cast<std::int32_t>(
        rankIntegerOf(DataServiceTool::numberFromJsonObject(*json, "result.value.myRank")));
    // Incomplete items are dropped, so `users` can be shorter than the server's list.
    if (const Value* list = DataServiceTool::arrayFromJsonObject(*json, "result.value.userInfo")) {
      for (const Value& item : *list) {
        if (auto entry = rankEntryOf(item)) users.push_back(std::move(entry));
      }
    } else if (result->code == 0) {
      // A failing server code is kept; a success without its list is malformed.
      result->code = ServiceResultObject::kMalformedReply;
    }
  }
  // Without a body, the report carries an empty list and place 0.
  if (auto target = delegate_.lock()) target->resultOfGetRankingData(result, users, rankType, dateType, myPlace);
}

}  // namespace kelvo
