// An owned physical good (type 10) or prepaid charge (other types) of the
// newer bag, made by the JSON mapper, with its review and delivery state.
// Plain values; main thread.
//
// The delivery state (entityItemState) comes from a fixed table of the
// review state (verifyState: 0 waiting, 1 passed, 2 refused) and the
// delivery flag (faHuoState: 0 not yet, 1 delivered):
//   verifyState 0 -> 0 (waiting for review), 2 -> 1 (refused),
//   1 -> 2 (approved, not delivered) or 3 (delivered) by faHuoState.
// Values outside those ranges have no state, and so no text or colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/UIColor.h"
#include "user/model/BaseItem.h"

namespace kelvo {

class EntityItem : public BaseItem {
 public:
  static constexpr const char* kClassName = "EntityItem";
  // Registers the class (and BaseItem) with the class registry; once.
  static void registerClass();

  std::int64_t recordId = 0;
  std::int64_t goodId = 0;
  // When the user applied for it: seconds since 1970, nullopt when unknown.
  std::optional<double> submitTime;
  std::string introduce;
  std::int64_t verifyState = 0;
  std::int64_t faHuoState = 0;
  std::string imgUrlBig;
  std::string imgUrlSmall;

  // Milliseconds since 1970, stored as seconds in submitTime.
  void setSubtimeWithMillisecond(double milliseconds) { submitTime = milliseconds / 1000; }
  double subtimeMilliseconds() const { return submitTime ? *submitTime * 1000 : 0; }
  // Entry 0 becomes imgUrlSmall and entry 1 imgUrlBig; an entry that is
  // missing or not a text leaves its address empty.
  void setImgUrlWithArray(Value urls);
  Value imgUrlArray() const;

  // 0 to 3 by the table above; nullopt outside it.
  std::optional<std::int64_t> entityItemState() const;
  // What a list row or a popup shows for a state: type 10 speaks of
  // shipping, every other type of charging. Nothing for a value that is no
  // state.
  static std::optional<std::string> stateText(std::optional<std::int64_t> state, std::int64_t itemTypeId);
  static std::optional<UIColor> stateColor(std::optional<std::int64_t> state);
};

}  // namespace kelvo
