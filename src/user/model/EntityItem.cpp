/*
 * Maps EntityItem from the server's JSON through the class registry and derives a display state
 * from its flags. The submit time is converted from milliseconds, and the image addresses come
 * from a two-entry array. Registration defines BaseItem before this class, which names it as its
 * superclass.
 */
#include "user/model/EntityItem.h"

#include <array>
#include <utility>

#include "foundation/style/ColorStyle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "user/model/Item.h"

namespace kelvo {
namespace {

// By verifyState, then faHuoState.
constexpr std::array<std::array<std::int64_t, 2>, 3> kStateTable = {{{0, 0}, {2, 3}, {1, 1}}};

std::string urlAt(const Value& urls, std::size_t index) {
  // An address is read only when urls is an array with that many entries and the entry is a
  // string. For example, a one-entry array leaves index 1, the big image, empty.
  if (!urls.is_array() || urls.size() <= index || !urls[index].is_string()) return {};
  return urls[index].get<std::string>();
}

}  // namespace

void EntityItem::registerClass() {
  static const bool once = [] {
    // BaseItem's own static flag keeps this call from registering it twice.
    BaseItem::registerClass();
    ClassRegistry::define<EntityItem>(kClassName)
        .superclass<BaseItem>()
        .property("recordId", &EntityItem::recordId)
        .property("goodId", &EntityItem::goodId)
        .property("submitTime", &EntityItem::subtimeMilliseconds, &EntityItem::setSubtimeWithMillisecond)
        .property("introduce", &EntityItem::introduce)
        .property("verifyState", &EntityItem::verifyState)
        .property("faHuoState", &EntityItem::faHuoState)
        .property("imgUrl", &EntityItem::imgUrlArray, &EntityItem::setImgUrlWithArray)
        .property("entityItemState", &EntityItem::entityItemState);
    return true;
  }();
  (void)once;
}

void EntityItem::setImgUrlWithArray(Value urls) {
  imgUrlSmall = urlAt(urls, 0);
  imgUrlBig = urlAt(urls, 1);
}

// Written back in the order the setter reads it: small first, then big.
Value EntityItem::imgUrlArray() const { return Value::array({imgUrlSmall, imgUrlBig}); }

std::optional<std::int64_t> EntityItem::entityItemState() const {
  // The bounds are checked before indexing the 3×2 table. For example, verifyState 1 and
  // faHuoState 1 give kStateTable[1][1] = 3, delivered.
  if (verifyState < 0 || verifyState > 2 || faHuoState < 0 || faHuoState > 1) return std::nullopt;
  return kStateTable[static_cast<std::size_t>(verifyState)][static_cast<std::size_t>(faHuoState)];
}

std::optional<std::string> EntityItem::stateText(std::optional<std::int64_t> state, std::int64_t itemTypeId) {
  if (!state) return std::nullopt;
  // Only type 10 counts as shipped; types 5, 6, 11, 12 and any other type get the charging
  // wording.
  const bool shipped = itemTypeId == kItemTypeEntity;
  switch (*state) {
    case 0:
      return "等待审核";
    case 1:
      return "审核不通过";
    case 2:
      return shipped ? "审核通过，将很快发货" : "审核通过，将很快充值";
    case 3:
      return shipped ? "已发货" : "充值成功";
    default:
      return std::nullopt;
  }
}

std::optional<UIColor> EntityItem::stateColor(std::optional<std::int64_t> state) {
  if (!state) return std::nullopt;
  switch (*state) {
    case 0:
    // Waiting for review and approved but not yet delivered share the waiting colour.
    case 2:
      return ColorStyle::entityStateTextColorWait();
    case 1:
      return ColorStyle::entityStateTextColorFail();
    case 3:
      return ColorStyle::entityStateTextColorSuccess();
    default:
      return std::nullopt;
  }
}

}  // namespace kelvo
