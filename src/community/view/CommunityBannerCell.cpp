/*
 * Builds the banner row in code, registers it under kName, and turns its two controls into a
 * notification and a close. setCellContent stores the banner and a weak reference to the table,
 * loads the picture and sets the row's height from the banner. The touch area posts
 * kSelectedNotification with the banner as object. The close control tells BannerCenter to close
 * the banner and deletes the first row of the table if the table still exists.
 */
#include "community/view/CommunityBannerCell.h"

#include "account/banner/BannerCenter.h"
#include "account/banner/BaseBanner.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The interface file: the picture 10 points down across the row, a touch
// area over it and the close control at its top right.
NibObjects buildBannerRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  // 110 tall by default: a 100-point picture 10 points down, the same split getCellHeight uses.
  auto cell = UIView::make<CommunityBannerCell>(CGRectMake(0, 0, w, 110));
  auto content = cell->contentView();
  cell->imageViewContent = KXImageView::create(CGRectMake(5, 10, w - 10, 100));
  // Flexible height lets the picture and the touch area grow with the frame set in setCellContent.
  cell->imageViewContent->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  content->addSubview(cell->imageViewContent);
  auto touch = UIButton::create(CGRectMake(5, 10, w - 10, 100));
  touch->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  addScreenAction(*touch, cell, &CommunityBannerCell::onClickContentButton, UIControlEventTouchUpInside);
  content->addSubview(touch);
  auto close = UIButton::create(CGRectMake(w - 35, 10, 30, 30));
  close->setTitle("×", UIControlStateNormal);
  close->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  // A dark disc under the mark, so that it reads on any picture and on the
  // blank row before the picture has come.
  close->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  close->layer()->setCornerRadius(15);
  addScreenAction(*close, cell, &CommunityBannerCell::onClickCloseBanner, UIControlEventTouchUpInside);
  content->addSubview(close);
  cell->viewDelete = close;
  // Called here because the cell is built in code and its outlets are already set.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void CommunityBannerCell::registerNib() {
  UINib::registerBuilder(kName, buildBannerRow);
  nameScreenActions("CommunityBannerCell",
                    screenAction("onClickContentButton:", &CommunityBannerCell::onClickContentButton),
                    screenAction("__onClickCloseBanner:", &CommunityBannerCell::onClickCloseBanner));
}

CommunityBannerCell::~CommunityBannerCell() = default;

void CommunityBannerCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  // Taps go to the touch area's action, so the row shows no selection.
  setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void CommunityBannerCell::setCellContent(const std::shared_ptr<BaseBanner>& banner,
                                         const std::shared_ptr<UITableView>& tableView) {
  banner_ = banner;
  // The table is kept weakly; onClickCloseBanner checks it is still there before deleting a row.
  tableView_ = tableView;
  if (!banner_) return;
  // An empty address leaves the picture view as it is.
  if (!banner_->imageUrl.empty()) imageViewContent->loadImageFromURL(banner_->imageUrl);
  CGRect r = frame();
  // Example: a banner 100 high gives a 110-point frame.
  r.size.height = getCellHeight(*banner_);
  setFrame(r);
  viewDelete->setHidden(!banner_->isClosable);
}

CGFloat CommunityBannerCell::getCellHeight(const BaseBanner& banner) { return banner.bannerHeight + 10; }

void CommunityBannerCell::onClickContentButton(UIControl&) {
  if (!banner_) return;
  Notification note;
  note.name = kSelectedNotification;
  note.object = banner_;
  NotificationCenter::defaultCenter()->post(note);
}

void CommunityBannerCell::onClickCloseBanner(UIControl&) {
  if (!banner_) return;
  BannerCenter::defaultBannerCenter()->closeBanner(banner_);
  // Deletes row 0 of section 0, where the banner row is shown, only while the table is alive.
  if (auto table = tableView_.lock()) {
    table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimation::Top);
  }
}

}  // namespace kelvo
