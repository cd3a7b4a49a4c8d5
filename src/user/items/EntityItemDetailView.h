// The popup of an owned physical good or top-up record: the two steps of
// review and delivery (or top-up) with their icons and colours, the charged
// number and the submission date (top-ups only), the item's description,
// the problem-report button and the share area (gone for a refused item).
// Its buttons only post notifications that the my-items screen answers.
// Made from the interface file "EntityItemDetailView"; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "user/items/MyItemDetailView.h"

namespace kelvo {

class EntityItem;
class NSLayoutConstraint;
class UIImageView;

class EntityItemDetailView : public MyItemDetailView {
 public:
  static constexpr const char* kStateWaitImage = "image_myitem_detail_state_wait";
  static constexpr const char* kStateFailImage = "image_myitem_detail_state_fail";
  static constexpr const char* kStateSuccessImage = "image_myitem_detail_state_success";
  static constexpr CGFloat kChargeInfoHeight = 44;
  static constexpr CGFloat kShareHeight = 44;

  static void registerNib();
  static std::shared_ptr<EntityItemDetailView> create(CGRect frame) { return make<EntityItemDetailView>(frame); }

  // The right step's text before and after delivery (or top-up) by type:
  // 10 "待发货"/"已发货", 11 and 12 "待充值"/"已充值", others none.
  static std::optional<std::string> stateWaitFaHuo(std::int64_t itemTypeId);
  static std::optional<std::string> stateAlreadyFaHuo(std::int64_t itemTypeId);
  // `format` applied to the date in the device's zone.
  static std::string submitDateString(double date, const std::string& format);

  void setStateViewWithItem(const EntityItem& item);
  void setChargeCardInfoView(const EntityItem& item);
  void setItemIntroduce(const EntityItem& item);
  void setShareView(const EntityItem& item);

  void onClickProblemBack(UIControl& sender);
  void onClickShareItem(UIControl& sender);

  void layoutSubviews() override;

  // Outlets.
  std::shared_ptr<UILabel> labelChargeCardNum;
  std::shared_ptr<UILabel> labelSubmitTime;
  std::shared_ptr<UILabel> labelItemDetail;
  std::shared_ptr<UIView> viewChargeCardInfo;
  std::shared_ptr<NSLayoutConstraint> constraintChargeCardInfoViewHeight;
  std::shared_ptr<UIView> viewShare;
  std::shared_ptr<NSLayoutConstraint> constraintViewShareHeight;
  std::shared_ptr<UILabel> labelStateLeft;
  std::shared_ptr<UILabel> labelStateRight;
  std::shared_ptr<UIImageView> imageViewStateLeft;
  std::shared_ptr<UIImageView> imageViewStateRight;
  // Below the description: the problem-report button.
  std::shared_ptr<UIView> viewActions;

 protected:
  void setDetailViewWithItem(const std::shared_ptr<BaseItem>& item) override;

 private:
  void setStateImageViewWithItem(std::optional<std::int64_t> state);
  void setStateTextWithItem(std::optional<std::int64_t> state, std::int64_t itemTypeId);
};

}  // namespace kelvo
