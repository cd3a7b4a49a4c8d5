/*
 * Lays out and fills the bar that shows one's own leaderboard place. initWithFrame builds the
 * views once, at fixed positions measured from the frame width. setRankValue fills them from one
 * entry and then sizes the plate behind the place number to fit its text. UserOutRankView changes
 * two virtual steps: where the badge goes, and whether the plate picture is set again on each
 * fill.
 */
#include "daily/view/UserRankView.h"

#include <string>

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "daily/view/RankViewParts.h"
#include "foundation/util/ImageViewStyle.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

void UserRankView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  const CGFloat w = frame.size.width;
  // A pale band of the highlight colour with a hairline on each edge.
  setBackgroundColor(UIColor::colorWithRed(0.93, 0.98, 0.97, 1));
  // Draws hairlines at y 0 and at kHeight - 1, which is 49. The flexible width keeps them full
  // width when the bar is resized.
  for (CGFloat y : {CGFloat(0), kHeight - 1}) {
    auto line = UIView::create(CGRectMake(0, y, w, 1));
    line->setBackgroundColor(UIColor::colorWithRed(63.0 / 255, 209.0 / 255, 173.0 / 255, 0.6));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    addSubview(line);
  }
  // The plate sits under the place label, which starts 6 points further in. Its width is set again
  // on every fill.
  rankingIndicator = UIImageView::create(CGRectMake(8, 15, 30, 20));
  rankingIndicator->setImage(RankViewParts::placeIndicatorImage());
  addSubview(rankingIndicator);
  rankingPosition = UILabel::create(CGRectMake(14, 15, 44, 20));
  rankingPosition->setFont(UIFont::boldSystemFontOfSize(14));
  rankingPosition->setTextColor(UIColor::colorWithRed(63.0 / 255, 209.0 / 255, 173.0 / 255, 1));
  addSubview(rankingPosition);
  userAvatar = KXImageView::create(CGRectMake(58, 7, 36, 36));
  userAvatar->setContentMode(UIViewContentMode::ScaleAspectFill);
  userAvatar->setClipsToBounds(true);
  userAvatar->layer()->setCornerRadius(18);
  addSubview(userAvatar);
  // For w = 320 the name starts at 104 with a width of 120, the badge sits at 200, the
  // right-aligned score spans 224 to 284 and the arrow sits at 294.
  userName = UILabel::create(CGRectMake(104, 16, w - 200, 18));
  userName->setFont(UIFont::systemFontOfSize(14));
  userName->setTextColor(UIColor::colorWithWhite(0.2, 1));
  addSubview(userName);
  masterIcon = UIImageView::create(CGRectMake(w - 120, 19, 13, 13));
  masterIcon->setHidden(true);
  addSubview(masterIcon);
  rankingScore = UILabel::create(CGRectMake(w - 96, 16, 60, 18));
  rankingScore->setFont(UIFont::systemFontOfSize(13));
  rankingScore->setTextColor(UIColor::colorWithWhite(0.45, 1));
  rankingScore->setTextAlignment(NSTextAlignment::Right);
  addSubview(rankingScore);
  changeIndicator = UIImageView::create(CGRectMake(w - 26, 17, 12, 16));
  changeIndicator->setHidden(true);
  addSubview(changeIndicator);
}

void UserRankView::setRankValue(const std::shared_ptr<User>& entry) {
  // Returns at once for the entry already shown; a null entry leaves the bar as it was.
  if (!entry || entry == user) return;
  user = entry;
  refreshIndicatorImage();
  // Missing rank data gives change kind 0, which hides the arrow, and a place and score of 0.
  RankViewParts::showChangeArrow(*changeIndicator, entry->rank ? entry->rank->changeType : 0);
  rankingPosition->setText(std::to_string(entry->rank ? entry->rank->position : 0));
  userName->setText(entry->username());
  userAvatar->setUserHeadWithUrl(entry->headURL, -1);
  showMasterBadge(static_cast<int>(entry->masterType));
  rankingScore->setText(std::to_string(entry->rank ? entry->rank->score : 0));
  // Measured after the place text is set, so the plate fits the new number. A text 24 points wide
  // makes the plate 44 wide.
  CGRect plate = rankingIndicator->frame();
  plate.size.width = RankViewParts::indicatorWidth(*rankingPosition);
  rankingIndicator->setFrame(plate);
}

void UserRankView::setMasterIconStyle(int level) { ImageViewStyle::setMasterImage(*masterIcon, level); }

void UserRankView::showMasterBadge(int level) { setMasterIconStyle(level); }

void UserOutRankView::showMasterBadge(int level) {
  ImageViewStyle::setMasterImageWithUserNameLabel(*masterIcon, level, *userName);
}

void UserOutRankView::refreshIndicatorImage() { rankingIndicator->setImage(RankViewParts::placeIndicatorImage()); }

}  // namespace kelvo
