#include "account/config/NumericalConfig.h"

#include <mutex>
#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"

namespace kelvo {

void NumericalConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<NumericalConfig>("NumericalConfig")
        .property("bindPhoneValue", &NumericalConfig::bindPhoneValue)
        .property("bindWeiboValue", &NumericalConfig::bindWeiboValue)
        .property("phoneInviteValue", &NumericalConfig::phoneInviteValue)
        .property("weiboInviteValue", &NumericalConfig::weiboInviteValue)
        .property("shareInviteCodeValue", &NumericalConfig::shareInviteCodeValue)
        .property("shareInviteCodeMaxValue", &NumericalConfig::shareInviteCodeMaxValue)
        .property("shareInvitedCodeNumsValue", &NumericalConfig::shareInvitedCodeNumsValue)
        .property("everyDayShareGetPibbetNumValue", &NumericalConfig::everyDayShareGetPibbetNumValue);
  });
}

const std::array<const char*, 8>& NumericalConfig::valueStringKeys() {
  static constexpr std::array<const char*, 8> kStems = {
      "bindPhone",       "bindWeibo",          "phoneInvite",          "weiboInvite",
      "shareInviteCode", "shareInviteCodeMax", "shareInvitedCodeNums", "everyDayShareGetPibbetNum",
  };
  return kStems;
}

std::int32_t NumericalConfig::valueForType(std::int64_t kind) const {
  if (kind < 0 || kind >= static_cast<std::int64_t>(valueStringKeys().size())) return 0;
  const Value value =
      ClassRegistry::valueForKey(*this, std::string(valueStringKeys()[static_cast<std::size_t>(kind)]) + "Value");
  return static_cast<std::int32_t>(NumberRange::integerInRange(value).value_or(0));
}

}  // namespace kelvo
