/*
 * Builds the placeholder row shown while a thread's first load runs: a very light background image
 * view inset 5 points on each side and a spinner centred in the 150-point row. The spinner starts
 * in the builder, and nothing here stops it. awakeFromNib runs the base setup first, then gives
 * the background the stretched first-row picture.
 */
#include "community/view/CommunityCommentLoadingCell.h"

#include <string>

#include "community/view/CommunityCellParts.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildLoadingRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<CommunityCommentLoadingCell>(CGRectMake(0, 0, w, CommunityCommentLoadingCell::kHeight),
                                                UITableViewCellStyle::Default,
                                                std::string(CommunityCommentLoadingCell::kName));
  // The background is w - 10 wide and starts at x = 5; on a 375-point screen that is a 365-point
  // strip.
  cell->imageViewBackground = UIImageView::create(CGRectMake(5, 0, w - 10, CommunityCommentLoadingCell::kHeight));
  cell->imageViewBackground->setBackgroundColor(UIColor::colorWithWhite(0.98, 1));
  cell->contentView()->addSubview(cell->imageViewBackground);
  cell->activityIndicator = UIActivityIndicatorView::create();
  cell->activityIndicator->setCenter(CGPointMake(w / 2, CommunityCommentLoadingCell::kHeight / 2));
  cell->contentView()->addSubview(cell->activityIndicator);
  cell->activityIndicator->startAnimating();
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void CommunityCommentLoadingCell::registerNib() { UINib::registerBuilder(kName, buildLoadingRow); }

CommunityCommentLoadingCell::~CommunityCommentLoadingCell() = default;

void CommunityCommentLoadingCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  // Insets of 10 on every side keep the picture's corners unstretched at any row width.
  imageViewBackground->setImage(community_cells::stretched(community_cells::kBackgroundFirst, 10, 10, 10, 10));
}

}  // namespace kelvo
