#include "daily/view/DailyHomeNormalItemCell.h"

#include "daily/view/DailyHomeItemCell.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildHomeNormalCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = DailyHomeNormalItemCell::create(CGRectMake(0, 0, w, 87));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->imageViewBackground = UIImageView::create(CGRectMake(0, 0, w, 87));
  cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->contentView()->addSubview(cell->imageViewBackground);
  cell->imageViewTitle = KXImageView::create(CGRectMake(10, 10, 90, 67));
  cell->imageViewTitle->setContentMode(UIViewContentMode::ScaleAspectFill);
  cell->imageViewTitle->setClipsToBounds(true);
  cell->contentView()->addSubview(cell->imageViewTitle);
  cell->labelTitle = UILabel::create(CGRectMake(110, 10, w - 120, 67));
  cell->labelTitle->setNumberOfLines(3);
  cell->labelTitle->setFont(UIFont::systemFontOfSize(15));
  cell->labelTitle->setTextColor(UIColor::colorWithWhite(0.2, 1));
  cell->contentView()->addSubview(cell->labelTitle);
  return {cell};
}

}  // namespace

void DailyHomeNormalItemCell::registerNib() { UINib::registerBuilder(kNibName, buildHomeNormalCell); }

void DailyHomeNormalItemCell::loadData(const Value& record, bool isLast) {
  dailyInfo = record;
  const std::string picture =
      isLast ? "image_daily_home_cell_background_last" : "image_daily_home_cell_background_normal";
  imageViewBackground->setImage(UIImage::imageNamed(picture));
  imageViewBackground->setHighlightedImage(UIImage::imageNamed(picture + "_down"));
  DailyHomeItemCell::showArticle(dailyInfo, *labelTitle, *imageViewTitle);
}

void DailyHomeNormalItemCell::setSelected(bool selected, bool animated) {
  UITableViewCell::setSelected(selected, animated);
  if (imageViewBackground) imageViewBackground->setHighlighted(selected);
}

void DailyHomeNormalItemCell::setHighlighted(bool highlighted, bool animated) {
  UITableViewCell::setHighlighted(highlighted, animated);
  if (imageViewBackground) imageViewBackground->setHighlighted(highlighted);
}

}  // namespace kelvo
