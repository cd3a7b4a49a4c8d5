// A row of a daily category's list: the article's picture, title and date
// ("MM.dd" in the device's time zone). Made from its interface file
// "DailyRecommendCell"; 88 points high. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class DailyPaper;
class KXImageView;
class UILabel;

class DailyRecommendCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "DailyRecommendCell";
  static constexpr CGFloat kHeight = 88;
  static void registerNib();
  static std::shared_ptr<DailyRecommendCell> create(CGRect frame) { return make<DailyRecommendCell>(frame); }

  void loadData(const std::shared_ptr<DailyPaper>& paper);

  std::shared_ptr<KXImageView> imageTitle;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UILabel> labelDate;
  // The article shown.
  std::shared_ptr<DailyPaper> dailyPaper;
};

}  // namespace kelvo
