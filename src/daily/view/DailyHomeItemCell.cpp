#include "daily/view/DailyHomeItemCell.h"

#include "daily/model/DailyHomeItemKeys.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

constexpr CGFloat kRowHeight = 194;
constexpr CGFloat kDateHeight = 34;

NibObjects buildHomeItemCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = DailyHomeItemCell::create(CGRectMake(0, 0, w, kRowHeight));
  cell->setBackgroundColor(UIColor::whiteColor());
  cell->labelDate = UILabel::create(CGRectMake(10, 0, 120, kDateHeight));
  cell->labelDate->setFont(UIFont::boldSystemFontOfSize(16));
  cell->labelDate->setTextColor(UIColor::colorWithWhite(0.2, 1));
  cell->contentView()->addSubview(cell->labelDate);
  cell->labelWeek = UILabel::create(CGRectMake(w - 130, 0, 120, kDateHeight));
  cell->labelWeek->setFont(UIFont::systemFontOfSize(13));
  cell->labelWeek->setTextColor(UIColor::colorWithWhite(0.5, 1));
  cell->labelWeek->setTextAlignment(NSTextAlignment::Right);
  cell->contentView()->addSubview(cell->labelWeek);
  cell->ImageViewTitle = KXImageView::create(CGRectMake(0, kDateHeight, w, kRowHeight - kDateHeight));
  cell->ImageViewTitle->setContentMode(UIViewContentMode::ScaleAspectFill);
  cell->ImageViewTitle->setClipsToBounds(true);
  cell->contentView()->addSubview(cell->ImageViewTitle);
  // The title on a dark strip across the picture's foot.
  auto strip = UIView::create(CGRectMake(0, kRowHeight - 36, w, 36));
  strip->setBackgroundColor(UIColor::colorWithWhite(0, 0.55));
  strip->setUserInteractionEnabled(false);
  cell->contentView()->addSubview(strip);
  cell->labelTitle = UILabel::create(CGRectMake(10, kRowHeight - 36, w - 20, 36));
  cell->labelTitle->setTextColor(UIColor::whiteColor());
  cell->labelTitle->setFont(UIFont::systemFontOfSize(16));
  cell->contentView()->addSubview(cell->labelTitle);
  return {cell};
}

}  // namespace

void DailyHomeItemCell::registerNib() { UINib::registerBuilder(kNibName, buildHomeItemCell); }

void DailyHomeItemCell::showArticle(const Value& record, UILabel& title, KXImageView& picture) {
  const auto text = record.find(DailyHomeItemKeyPaperTitle);
  title.setText(text != record.end() && text->is_string() ? text->get<std::string>() : std::string());
  picture.setImage(UIImage::imageNamed(kDefaultPicture));
  picture.setImageURL(std::nullopt);
  const auto address = record.find(DailyHomeItemKeyPaperImageUrl);
  if (address != record.end() && address->is_string()) picture.loadImageFromURL(address->get<std::string>());
}

void DailyHomeItemCell::loadData(const Value& record) {
  dailyInfo = record;
  showArticle(dailyInfo, *labelTitle, *ImageViewTitle);
}

}  // namespace kelvo
