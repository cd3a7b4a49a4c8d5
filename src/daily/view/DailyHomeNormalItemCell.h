// A further row of a day on the daily home: a small picture beside the
// article's title, on a background whose last-row form closes the day.
// Made from its interface file "DailyHomeNormalItemCell" by the home's
// table; main thread.
#pragma once

#include <memory>

#include "platform/foundation/Json.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class KXImageView;
class UIImageView;
class UILabel;

class DailyHomeNormalItemCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "DailyHomeNormalItemCell";
  static void registerNib();
  static std::shared_ptr<DailyHomeNormalItemCell> create(CGRect frame) {
    return make<DailyHomeNormalItemCell>(frame);
  }

  // Shows an article record; `isLast`: the day's last row.
  void loadData(const Value& record, bool isLast);
  // The background's pressed look follows the row's.
  void setSelected(bool selected, bool animated = false) override;
  void setHighlighted(bool highlighted, bool animated = false) override;

  std::shared_ptr<UIImageView> imageViewBackground;
  std::shared_ptr<KXImageView> imageViewTitle;
  std::shared_ptr<UILabel> labelTitle;
  Value dailyInfo;
};

}  // namespace kelvo
