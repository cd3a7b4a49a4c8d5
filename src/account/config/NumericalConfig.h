// The currency amounts (Pibbet) that settings and inviting screens show or
// promise, looked up by kind 0-7 (see valueStringKeys). A section of the
// unified server settings, made by the mapper and held by the settings
// object; a plain model, main thread.
#pragma once

#include <array>
#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class NumericalConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // The stems of the eight amounts, by kind; "Value" appended names the field.
  static const std::array<const char*, 8>& valueStringKeys();
  // The amount of `kind` (0-7); 0 for any other kind.
  std::int32_t valueForType(std::int64_t kind) const;

  std::int32_t bindPhoneValue = 0;                  // binding a phone number
  std::int32_t bindWeiboValue = 0;                  // binding a Weibo account
  std::int32_t phoneInviteValue = 0;                // inviting a contact
  std::int32_t weiboInviteValue = 0;                // a friend invited through Weibo binds Weibo
  std::int32_t shareInviteCodeValue = 0;            // a friend enters the user's invite code
  std::int32_t shareInviteCodeMaxValue = 0;         // most earned per day by invite code
  std::int32_t shareInvitedCodeNumsValue = 0;       // entering someone's invite code
  std::int32_t everyDayShareGetPibbetNumValue = 0;  // the first share of each day
};

}  // namespace kelvo
