/*
 * Builds the row shown when a thread has no comments: a pale full-width background with a centred
 * grey label 60 points down, its text set by whoever shows the row. awakeFromNib then lays a
 * stretched background picture over the plain colour.
 */
#include "community/view/CommunityNoCommentCell.h"

#include <string>

#include "community/view/CommunityCellParts.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildNoCommentRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  // The reuse identifier is the interface file's name.
  auto cell = UIView::make<CommunityNoCommentCell>(CGRectMake(0, 0, w, CommunityNoCommentCell::kHeight),
                                           UITableViewCellStyle::Default, std::string(CommunityNoCommentCell::kName));
  cell->imageViewBackground = UIImageView::create(CGRectMake(5, 0, w - 10, CommunityNoCommentCell::kHeight));
  cell->imageViewBackground->setBackgroundColor(UIColor::colorWithWhite(0.98, 1));
  cell->contentView()->addSubview(cell->imageViewBackground);
  cell->contentLabel = community_cells::addLabel(cell->contentView(), CGRectMake(10, 60, w - 20, 30), 14,
                                                 UIColor::grayColor());
  cell->contentLabel->setTextAlignment(NSTextAlignment::Center);
  // The builder calls awakeFromNib itself, after the outlets it uses are set, so the background
  // picture is in place when the row is returned.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void CommunityNoCommentCell::registerNib() { UINib::registerBuilder(kName, buildNoCommentRow); }

CommunityNoCommentCell::~CommunityNoCommentCell() = default;

void CommunityNoCommentCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  // The picture is stretched with 10-point caps on all four sides, so it fills the background at
  // any row width.
  imageViewBackground->setImage(community_cells::stretched(community_cells::kBackgroundFirst, 10, 10, 10, 10));
}

}  // namespace kelvo
