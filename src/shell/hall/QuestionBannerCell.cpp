/*
 * Builds the banner row in code under its interface name and fills it. setCellContent hands the
 * banners' picture URLs to the pager, sizes the row from the first banner and shows or hides the
 * close control as that banner says. A pager tap and the close control then act on the stored
 * banners and the weakly held table.
 */
#include "shell/hall/QuestionBannerCell.h"

#include <string>

#include "account/banner/BannerCenter.h"
#include "account/banner/BaseBanner.h"
#include "kit/image/KXImageViewPager.h"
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

NibObjects buildBannerRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  // The row starts 110 high. The holder and the pager sit 5 points in and 10 down, 10 narrower
  // than the screen and 100 high.
  auto cell = QuestionBannerCell::create(CGRectMake(0, 0, w, 110));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->viewContent = UIView::create(CGRectMake(5, 10, w - 10, 100));
  cell->contentView()->addSubview(cell->viewContent);
  cell->imageViewPaperContent = UIView::make<KXImageViewPager>(CGRectMake(5, 10, w - 10, 100));
  cell->contentView()->addSubview(cell->imageViewPaperContent);
  // A 30-point square at the top right, 5 points in from the screen's edge; radius 15 makes its
  // background a disc.
  auto close = UIButton::create(CGRectMake(w - 35, 10, 30, 30));
  close->setTitle("×", UIControlStateNormal);
  close->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  // A dark disc under the mark, so that it reads on any picture and on the
  // blank row before the picture has come.
  close->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  close->layer()->setCornerRadius(15);
  addScreenAction(*close, cell, &QuestionBannerCell::onClickClose, UIControlEventTouchUpInside);
  cell->contentView()->addSubview(close);
  cell->viewDelete = close;
  return {cell};
}

}  // namespace

void QuestionBannerCell::registerNib() {
  UINib::registerBuilder(kNibName, buildBannerRow);
  nameScreenActions("QuestionBannerCell", screenAction("onClickClose:", &QuestionBannerCell::onClickClose));
}

QuestionBannerCell::~QuestionBannerCell() {
  // The pager's auto-play timer keeps it alive and playing until it leaves
  // its superview: a row the table replaced or dropped must not leave its
  // pager running off screen.
  if (imageViewPaperContent) imageViewPaperContent->removeFromSuperview();
}

void QuestionBannerCell::setCellContent(const Banners& banners, const std::shared_ptr<UITableView>& tableView) {
  // The table and the banners are stored even for an empty group, so later taps and closes see the
  // current group.
  tableView_ = tableView;
  banners_ = banners;
  // An empty group leaves the pager, the close control and the row size as they were.
  if (banners.empty()) return;
  const auto& first = banners.front();
  std::vector<std::string> urls;
  for (const auto& banner : banners) urls.push_back(banner->imageUrl);
  const CGRect holder = viewContent->frame();
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  // The pager gets the holder's origin, the screen width less 10 and the first banner's height.
  // The cell is its delegate, and play is timed by the first banner's duration.
  imageViewPaperContent->setViewPagerWithFrame(
      CGRectMake(holder.origin.x, holder.origin.y, w - 10, first->bannerHeight), urls, nullptr,
      std::static_pointer_cast<QuestionBannerCell>(self()), true, static_cast<int>(first->bannerDuration));
  viewDelete->setHidden(!first->isClosable);
  // Example: a bannerHeight of 100 gives a row 110 high.
  CGRect r = frame();
  r.size.height = getCellHeight(banners);
  setFrame(r);
}

CGFloat QuestionBannerCell::getCellHeight(const Banners& banners) {
  return banners.empty() ? 0 : banners.front()->bannerHeight + 10;
}

void QuestionBannerCell::imageViewPagerDidTap(int index) {
  // Ignores an index outside the stored banners.
  if (index < 0 || static_cast<std::size_t>(index) >= banners_.size()) return;
  Notification note;
  note.name = kClickNotification;
  note.object = banners_[index];
  NotificationCenter::defaultCenter()->post(note);
}

void QuestionBannerCell::onClickClose(UIControl& sender) {
  (void)sender;
  // After the group is closed, row 0 of section 0 is removed, which is where the banner row sits
  // above the questions.
  BannerCenter::defaultBannerCenter()->closeBannerGroup(banners_);
  if (auto table = tableView_.lock()) {
    table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimation::Top);
  }
}

}  // namespace kelvo
