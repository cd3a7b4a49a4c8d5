#include "user/service/MoneyServiceNetImpl.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "account/model/UserMoney.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberRange.h"
#include "platform/net/ServerConfig.h"
#include "user/service/MoneyServiceNetImplDelegate.h"

namespace kelvo {
namespace {

constexpr const char* kDestinationKey = "destination";

std::string moneySiteUrl(const char* path) { return ServerConfig::shared()->siteURL() + "/" + path; }

NotificationKey moneyKey(const char* text) { return std::make_shared<const std::string>(text); }

void markMoneyMalformed(ServiceResultObject& result) {
  result.code = ServiceResultObject::kMalformedReply;
  result.detail = ServiceResultObject::kMalformedReplyDetail;
}

// The count at `path` of a successful reply; a reply without it is
// malformed and counts 0.
std::int64_t countOf(const Notification& notification, const char* path, ServiceResultObject& result) {
  auto json = ServiceReply::readShared(notification, DataServiceTool::kResultCodeKey, result);
  if (!json) return 0;
  const Value* number = DataServiceTool::numberFromJsonObject(*json, path);
  const auto count = number ? NumberRange::integerInRange(*number) : std::nullopt;
  if (!count) {
    markMoneyMalformed(result);
    return 0;
  }
  return *count;
}

}  // namespace

std::shared_ptr<MoneyServiceNetImpl> MoneyServiceNetImpl::getInstance() {
  static const std::shared_ptr<MoneyServiceNetImpl> instance = [] {
    std::shared_ptr<MoneyServiceNetImpl> made(new MoneyServiceNetImpl);
    made->observeReplies();
    return made;
  }();
  return instance;
}

MoneyServiceNetImpl::MoneyServiceNetImpl()
    : networkManager_(DataManager::getInstance()->dataNetManager()),
      rewardKey_(moneyKey(kGetAvailableRewardPibbetKey)),
      leftTimesKey_(moneyKey(kGetLeftAwardTimesKey)),
      tiWenKaKey_(moneyKey(kGetTiWenKaNumberKey)),
      shareKey_(moneyKey(kGetPibbetByShareKey)) {}

MoneyServiceNetImpl::~MoneyServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(this); }

void MoneyServiceNetImpl::observeReplies() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &MoneyServiceNetImpl::handleGetAvailableRewardPibbet, kGetAvailableRewardPibbetKey);
  center->addObserver(self, &MoneyServiceNetImpl::handleGetLeftAwardTimes, kGetLeftAwardTimesKey);
  center->addObserver(self, &MoneyServiceNetImpl::handleGetTiWenKaNumber, kGetTiWenKaNumberKey);
  center->addObserver(self, &MoneyServiceNetImpl::handleGetPibbetByShare, kGetPibbetByShareKey);
}

void MoneyServiceNetImpl::startGetAvailableRewardPibbet() {
  networkManager_->requestByGet(moneySiteUrl(kRewardPibbetPath), Value::object(), rewardKey_, nullptr, false);
}

void MoneyServiceNetImpl::cancelGetAvailableRewardPibbet() { networkManager_->stopOperationByKey(rewardKey_); }

void MoneyServiceNetImpl::startGetLeftAwardTimes() {
  networkManager_->requestByGet(moneySiteUrl(kLeftAwardTimesPath), Value::object(), leftTimesKey_, nullptr, false);
}

void MoneyServiceNetImpl::cancelGetLeftAwardTimes() { networkManager_->stopOperationByKey(leftTimesKey_); }

void MoneyServiceNetImpl::startGetTiWenKaNumber() {
  networkManager_->requestByGet(moneySiteUrl(kTiWenKaNumberPath), Value::object(), tiWenKaKey_, nullptr, false);
}

void MoneyServiceNetImpl::cancelGetTiWenKaNumber() { networkManager_->stopOperationByKey(tiWenKaKey_); }

void MoneyServiceNetImpl::startGetPibbetByShare(const std::optional<std::string>& destination) {
  Value values = Value::object();
  NetworkUserInfo info;
  if (destination) {
    values[kDestinationKey] = *destination;
    info = std::make_shared<Value>(values);
  }
  networkManager_->requestByGet(moneySiteUrl(kPibbetBySharePath), values, shareKey_, info, false);
}

void MoneyServiceNetImpl::cancelGetPibbetByShare() { networkManager_->stopOperationByKey(shareKey_); }

void MoneyServiceNetImpl::handleGetAvailableRewardPibbet(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  std::vector<std::shared_ptr<UserMoney>> moneys;
  if (auto json = ServiceReply::readShared(notification, DataServiceTool::kResultCodeKey, *result)) {
    const Value* list = DataServiceTool::arrayFromJsonObject(*json, "result.value.pibBetArr4Question");
    if (!list) {
      markMoneyMalformed(*result);
    } else {
      for (const Value& entry : *list) {
        // A text, or a real no integer holds, is no amount.
        const auto number = NumberRange::integerInRange(entry);
        if (!number) continue;
        auto money = std::make_shared<UserMoney>();
        money->pibbetNum = static_cast<std::int32_t>(*number);
        moneys.push_back(std::move(money));
      }
    }
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetAvailableRewardPibbet(result, moneys);
}

void MoneyServiceNetImpl::handleGetLeftAwardTimes(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const std::int64_t times = countOf(notification, "result.value.leftAwardTimes", *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfGetLeftAwardTimes(result, times);
}

void MoneyServiceNetImpl::handleGetTiWenKaNumber(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const std::int64_t number = countOf(notification, "result.value.tiWenKaCount", *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfGetTiWenKaNumber(result, number);
}

void MoneyServiceNetImpl::handleGetPibbetByShare(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  ServiceReply::readShared(notification, DataServiceTool::kResultCodeKey, *result);
  const auto destination = DataServiceTool::stringFromJsonObject(notification.userInfo(), kDestinationKey);
  if (auto delegate = delegate_.lock()) delegate->resultOfGetPibbetByShare(result, destination);
}

}  // namespace kelvo
