// The popup of an owned super card or chat bubble: its expiry date (no line
// and no gap without one), the number owned and what the item does, with a
// link to the store's exchange notes. Made from the interface file
// "PropertyItemDetailView"; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "user/items/MyItemDetailView.h"

namespace kelvo {

class NSLayoutConstraint;
class PropertyItem;

class PropertyItemDetailView : public MyItemDetailView {
 public:
  static constexpr CGFloat kExpiredTimeTopPadding = 8;

  static void registerNib();
  static std::shared_ptr<PropertyItemDetailView> create(CGRect frame) { return make<PropertyItemDetailView>(frame); }

  // What the item does, by type and id; none for anything else.
  static std::optional<std::string> detailTextOf(std::int64_t itemTypeId, std::int64_t itemId);

  void setExpiredTime(const PropertyItem& item);
  void setDetailText(const PropertyItem& item);
  void onclickShowWaring(UIControl& sender);

  void layoutSubviews() override;

  // Outlets.
  std::shared_ptr<UILabel> labelExpiredTime;
  std::shared_ptr<NSLayoutConstraint> constraintExpiredTimeLabelTopPadding;
  std::shared_ptr<UILabel> labelItemDetail;
  std::shared_ptr<UILabel> labelNum;
  std::shared_ptr<UIView> viewItemNum;
  std::shared_ptr<UIView> viewBottom;

 protected:
  void setDetailViewWithItem(const std::shared_ptr<BaseItem>& item) override;
};

}  // namespace kelvo
