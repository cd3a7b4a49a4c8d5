// One stage page of the expert road (not yet an expert, bronze, silver,
// gold): the stage's picture, done or not, its name, the time left of the
// expert period (experts only), a marker on the stage the user stands on,
// and the card of requirements or its "已完成" badge. Made from its
// interface file "MasterRoadView". Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class Master;
class MasterCardView;
class MasterConfig;
class StarData;
class UIImageView;
class UILabel;
class User;

class MasterRoadView : public UIView {
 public:
  static constexpr const char* kNibName = "MasterRoadView";
  static constexpr CGFloat kHeight = 330;
  static void registerNib();
  static std::shared_ptr<MasterRoadView> create(CGRect frame) { return make<MasterRoadView>(frame); }

  // `user` is not read. Returns 0.
  int setState(const std::shared_ptr<User>& user, const std::shared_ptr<Master>& masterInfo,
               const std::shared_ptr<MasterConfig>& config);
  // "剩余时间：" and the text.
  void updateTimeText(const std::string& text);
  // The share of the requirements achieved (each achieved count up to its
  // requirement); 0 when nothing is required.
  static double calProgress(const std::vector<std::shared_ptr<StarData>>& achieved,
                            const std::vector<std::shared_ptr<StarData>>& configs);

  std::shared_ptr<UIImageView> imageViewCurrentMaster;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UILabel> labelTime;
  std::shared_ptr<UIImageView> imageViewUFO;
  std::shared_ptr<MasterCardView> cardView;
};

}  // namespace kelvo
