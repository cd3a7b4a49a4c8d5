#include "daily/view/DailyRecommendCell.h"

#include "daily/model/DailyPaper.h"
#include "daily/view/DailyHomeItemCell.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildRecommendCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = DailyRecommendCell::create(CGRectMake(0, 0, w, DailyRecommendCell::kHeight));
  cell->setBackgroundColor(UIColor::whiteColor());
  cell->imageTitle = KXImageView::create(CGRectMake(10, 10, 90, 68));
  cell->imageTitle->setContentMode(UIViewContentMode::ScaleAspectFill);
  cell->imageTitle->setClipsToBounds(true);
  cell->contentView()->addSubview(cell->imageTitle);
  cell->labelTitle = UILabel::create(CGRectMake(110, 10, w - 120, 46));
  cell->labelTitle->setNumberOfLines(2);
  cell->labelTitle->setFont(UIFont::systemFontOfSize(15));
  cell->labelTitle->setTextColor(UIColor::colorWithWhite(0.2, 1));
  cell->contentView()->addSubview(cell->labelTitle);
  cell->labelDate = UILabel::create(CGRectMake(110, 60, w - 120, 18));
  cell->labelDate->setFont(UIFont::systemFontOfSize(12));
  cell->labelDate->setTextColor(UIColor::colorWithWhite(0.45, 1));
  cell->contentView()->addSubview(cell->labelDate);
  return {cell};
}

}  // namespace

void DailyRecommendCell::registerNib() { UINib::registerBuilder(kNibName, buildRecommendCell); }

void DailyRecommendCell::loadData(const std::shared_ptr<DailyPaper>& paper) {
  dailyPaper = paper;
  imageTitle->loadImageWithPhotoSource(paper->image, UIImage::imageNamed(DailyHomeItemCell::kDefaultPicture), false);
  labelTitle->setText(paper->title);
  labelDate->setText(DateFormatter("MM.dd").stringFromDate(paper->time));
}

}  // namespace kelvo
