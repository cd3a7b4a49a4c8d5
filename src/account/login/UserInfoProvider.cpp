#include "account/login/UserInfoProvider.h"

#include <cmath>
#include <vector>

#include "account/model/Contacts.h"
#include "account/model/StarData.h"
#include "account/model/User.h"
#include "account/model/UserGrade.h"
#include "account/model/UserMoney.h"
#include "account/model/UserRank.h"
#include "account/model/UserRelation.h"
#include "account/model/UserReminding.h"
#include "account/model/UserTask.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/log/KXLog.h"
#include "messages/model/MessageCnt.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NumberRange.h"
#include "platform/net/ServerConfig.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

const Value* at(const Value& json, const char* key) {
  const auto result = json.find("result");
  if (result == json.end() || !result->is_object()) return nullptr;
  const auto value = result->find("value");
  if (value == result->end() || !value->is_object()) return nullptr;
  const auto found = value->find(key);
  return found == value->end() ? nullptr : &*found;
}

// The older parser's getters: a value of the wrong JSON type counts as
// missing; true and false count as numbers.
const Value* number(const Value& json, const char* key) {
  const Value* value = at(json, key);
  return value && (value->is_number() || value->is_boolean()) ? value : nullptr;
}

std::int64_t integer(const Value* value) {
  if (!value) return 0;
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  if (value->is_number_float()) {
    // A server's real that no integer holds (NaN, past the range) is
    // refused: it reads as missing.
    const auto number = NumberRange::integerInRange<std::int64_t>(value->get<double>());
    if (!number) KXLog("UserInfoProvider: a number out of range read as 0");
    return number.value_or(0);
  }
  return value->get<std::int64_t>();
}

std::optional<std::string> text(const Value& json, const char* key) {
  const Value* value = at(json, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

void setOrClearWeibo(const std::optional<std::string>& account, int type) {
  auto manager = WeiboManager::sharedManager();
  if (!account) {
    manager->cleanAccountWithType(type);
    return;
  }
  auto record = WeiboAccount::weiboAccountWithType(type, *account);
  if (type == WeiboAccount::kSinaWeibo) {
    manager->setSinaAccount(record);
  } else {
    manager->setTcAccount(record);
  }
}

}  // namespace

std::string UserInfoProvider::urlKeyOfMyUserInfo(const std::string& userId) {
  if (userId.empty()) return "";
  return ServerConfig::shared()->siteURL() + "/mobile/myinfo.json_v" +
         std::to_string(AppDataProvider::getInstance()->getVersionCode()) + "_" + userId;
}

std::shared_ptr<User> UserInfoProvider::createMyUserWithCache(const std::optional<std::string>& json,
                                                              const std::optional<std::string>& tallet) {
  if (!json || !tallet) return nullptr;
  auto user = std::make_shared<User>();
  user->talletId = *tallet;
  Result<Value> read = JsonText::parse(*json);
  const Value parsed = read ? std::move(read).value() : Value();
  if (!parsed.is_object()) return user;
  JsonDeserializer::shareDeserializer()->deserialize(parsed, "getMyUserDetail",
                                                     JsonMappedValue::dictionary({{"user", user}}));
  setWeiboAccountsFromJson(parsed);
  return user;
}

void UserInfoProvider::setWeiboAccountsFromJson(const Value& json) {
  setOrClearWeibo(text(json, "xlBindingAccount"), WeiboAccount::kSinaWeibo);
  setOrClearWeibo(text(json, "txBindingAccount"), WeiboAccount::kTencentWeibo);
}

bool UserInfoProvider::generateMyUserInfo(const Value& json, User& user) {
  static const char* const kRequiredNumbers[] = {
      "level",  "exp",      "answerRank", "supportRank", "followedCount",  "followingCount", "pibbet",
      "shollo", "talletId", "wenTiNums",  "youJieNum",   "adoptedDaAnNum", "daAnNums",       "zanNum"};
  for (const char* key : kRequiredNumbers) {
    if (!number(json, key)) return false;
  }
  const auto uId = text(json, "uId");
  const auto uName = text(json, "uName");
  const auto title = text(json, "title");
  if (!uId || !uName || !title) return false;

  user.userId = *uId;
  user.setUsername(*uName);
  user.setTalletNumber(integer(number(json, "talletId")));
  user.grade = std::make_shared<UserGrade>();
  user.grade->setLevel(integer(number(json, "level")));
  user.grade->currentExp = integer(number(json, "exp"));
  user.headURL = text(json, "upicUrl").value_or("");
  user.title = *title;
  if (!user.relation) user.relation = std::make_shared<UserRelation>();
  if (!user.money) user.money = std::make_shared<UserMoney>();
  user.relation->followedNum = integer(number(json, "followedCount"));
  user.relation->followingNum = integer(number(json, "followingCount"));
  user.money->pibbetNum = static_cast<std::int32_t>(integer(number(json, "pibbet")));
  user.money->sholloNum = static_cast<std::int32_t>(integer(number(json, "shollo")));
  user.answerNum = integer(number(json, "daAnNums"));
  user.adoptedAnswerNum = integer(number(json, "adoptedDaAnNum"));
  user.goodAnswerNum = integer(number(json, "youJieNum"));
  user.questionNum = integer(number(json, "wenTiNums"));
  user.zanNum = integer(number(json, "zanNum"));
  user.sexType = integer(number(json, "sex"));
  if (!user.userTask) user.userTask = std::make_shared<UserTask>();
  user.reminding = std::make_shared<UserReminding>();
  user.reminding->dailySupportedCount = static_cast<std::uint64_t>(integer(number(json, "todayDpBeZanNum")));
  user.reminding->lvlupRemind = integer(number(json, "lvlupRemind"));
  user.reminding->hasNote = integer(number(json, "hasLvlupRemindNote")) != 0;
  user.userTask->finishTaskNumber = integer(number(json, "finishedTaskNum"));
  user.userTask->totalTaskNumber = integer(number(json, "taskNum"));
  user.collectionNum = integer(number(json, "collectNum"));
  user.communityNum = integer(number(json, "eChatNum"));
  if (const Value* expire = number(json, "expireTime")) {
    user.setExpireTimestamp(expire->is_number() ? expire->get<double>() : static_cast<double>(integer(expire)));
  }
  if (!user.rank) user.rank = std::make_shared<UserRank>();
  if (!user.contactsMsg) user.contactsMsg = std::make_shared<Contacts>();
  if (const Value* phone = number(json, "phoneNumber")) {
    user.contactsMsg->phone = std::to_string(integer(phone));
  } else {
    user.contactsMsg->phone.clear();
  }
  setWeiboAccountsFromJson(json);
  // Whether an invitation code was taken lives on the server; a reply that
  // does not say keeps what this launch already knows.
  if (const Value* invited = number(json, "isInvited")) user.isInvited = integer(invited) != 0;
  user.isMaster = integer(number(json, "isStar")) != 0;
  user.isVip = integer(number(json, "vip")) != 0;
  user.showDirect = integer(number(json, "showDirect")) != 0;
  user.masterType = integer(number(json, "starType"));
  user.masterTypeNW = integer(number(json, "starTypeNW"));
  user.bubbleId = integer(number(json, "qiPaoId"));
  std::vector<std::shared_ptr<StarData>> stars;
  if (const Value* list = at(json, "star"); list && list->is_array()) {
    for (const Value& element : *list) {
      if (!element.is_object()) continue;
      auto star = std::make_shared<StarData>();
      star->valueId = integer(number(element, "id"));
      star->value = integer(number(element, "value"));
      stars.push_back(std::move(star));
    }
  }
  user.userMasterInfos = std::move(stars);
  return true;
}

void UserInfoProvider::generateMessageCount(const Value& json, MessageCnt& count) {
  const Value* map = at(json, "remindCountMap");
  auto module = [map](const char* key) -> std::int64_t {
    if (!map || !map->is_object()) return 0;
    const auto found = map->find(key);
    if (found == map->end() || !(found->is_number() || found->is_boolean())) return 0;
    return integer(&*found);
  };
  count.questionMsgCnt = module("1");
  count.systemMsgCnt = module("3");
  count.discussMsgCnt = module("5");
  count.adoptMsgCnt = module("7");
  count.communityMsgCnt = module("8");
  count.bestMsgCnt = 0;
  count.askHelpMsgCnt = 0;
}

void UserInfoProvider::saveMyUserInfo(const std::string& json, const std::string& userId) {
  const std::string key = urlKeyOfMyUserInfo(userId);
  if (key.empty()) return;
  DataManager::getInstance()->fileCacheManager()->saveJson(json, key);
}

}  // namespace kelvo
