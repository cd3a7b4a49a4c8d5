// What hears the replies of the currency requests of the older path: one
// call per reply, the outcome first. MoneyService is the one
// implementation. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class ServiceResultObject;
class UserMoney;

class MoneyServiceNetImplDelegate {
 public:
  virtual ~MoneyServiceNetImplDelegate() = default;

  // One UserMoney per number of the list, in order; empty after a failure.
  virtual void resultOfGetAvailableRewardPibbet(const std::shared_ptr<ServiceResultObject>& result,
                                                const std::vector<std::shared_ptr<UserMoney>>& moneys) = 0;
  // 0 after a failure.
  virtual void resultOfGetLeftAwardTimes(const std::shared_ptr<ServiceResultObject>& result, std::int64_t times) = 0;
  virtual void resultOfGetTiWenKaNumber(const std::shared_ptr<ServiceResultObject>& result, std::int64_t number) = 0;
  // The destination the request was started with; nullopt for none.
  virtual void resultOfGetPibbetByShare(const std::shared_ptr<ServiceResultObject>& result,
                                        const std::optional<std::string>& destination) = 0;
};

}  // namespace kelvo
