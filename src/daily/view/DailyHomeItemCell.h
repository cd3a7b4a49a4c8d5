// The first row of a day on the daily home: the article's large picture
// with its title, and the day's date and weekday. Made from its interface
// file "DailyHomeItemCell" by the home's table; main thread.
#pragma once

#include <memory>

#include "platform/foundation/Json.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class KXImageView;
class UILabel;

class DailyHomeItemCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "DailyHomeItemCell";
  static constexpr const char* kDefaultPicture = "image_daily_home_item_default";
  // Registers the interface file.
  static void registerNib();
  static std::shared_ptr<DailyHomeItemCell> create(CGRect frame) { return make<DailyHomeItemCell>(frame); }

  // Shows an article record (its title and picture); the date labels are
  // the home's to fill.
  void loadData(const Value& record);
  // What the home's article rows share: the title, then the default picture
  // while the record's picture (if any) loads, the previous address
  // forgotten.
  static void showArticle(const Value& record, UILabel& title, KXImageView& picture);

  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<KXImageView> ImageViewTitle;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<UILabel> labelWeek;
  // The article record shown.
  Value dailyInfo;
};

}  // namespace kelvo
