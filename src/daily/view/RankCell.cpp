/*
 * Builds the leaderboard row in code, sized to the screen's width, and fills it from one user.
 * setUserRankValue picks the own-row look or the others' look by comparing the logged-in user's id
 * with the entry's. It then sizes the place plate to the place text and sets the place label on
 * it. The long-press recognizer on the content view reaches the delegate through onLongPressCell,
 * passing the stored user.
 */
#include "daily/view/RankCell.h"

#include <string>

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "account/session/UserCenter.h"
#include "daily/view/RankViewParts.h"
#include "foundation/util/ImageViewStyle.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

NibObjects buildRankCell(const std::shared_ptr<KVCObject>&) {
  // Frames that follow the width are counted from the right edge: the score ends 36 points short
  // of it and the arrow ends 14 points short.
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = RankCell::create(CGRectMake(0, 0, w, RankCell::kHeight));
  cell->setBackgroundColor(UIColor::whiteColor());
  auto content = cell->contentView();
  cell->rankingIndicator = UIImageView::create(CGRectMake(8, 15, 30, 20));
  content->addSubview(cell->rankingIndicator);
  cell->rankingPosition = UILabel::create(CGRectMake(8, 15, 44, 20));
  cell->rankingPosition->setFont(UIFont::boldSystemFontOfSize(14));
  content->addSubview(cell->rankingPosition);
  cell->userAvatar = KXImageView::create(CGRectMake(58, 7, 36, 36));
  cell->userAvatar->setContentMode(UIViewContentMode::ScaleAspectFill);
  cell->userAvatar->setClipsToBounds(true);
  // The corner radius is half the 36-point side, which clips the picture to a circle; the mask
  // above it uses the same frame.
  cell->userAvatar->layer()->setCornerRadius(18);
  content->addSubview(cell->userAvatar);
  cell->userAvatarMask = UIImageView::create(cell->userAvatar->frame());
  content->addSubview(cell->userAvatarMask);
  // The medal overlaps the avatar's lower right corner: the avatar spans 58 to 94 by 7 to 43, and
  // the medal starts at 84, 33.
  cell->medalIcon = UIImageView::create(CGRectMake(84, 33, 12, 12));
  content->addSubview(cell->medalIcon);
  cell->userName = UILabel::create(CGRectMake(104, 16, w - 200, 18));
  cell->userName->setFont(UIFont::systemFontOfSize(14));
  cell->userName->setTextColor(UIColor::colorWithWhite(0.2, 1));
  content->addSubview(cell->userName);
  // The badge shares the name's row and starts hidden until it is set from the entry's master
  // type.
  cell->masterIcon = UIImageView::create(CGRectMake(104, 19, 13, 13));
  cell->masterIcon->setHidden(true);
  content->addSubview(cell->masterIcon);
  cell->rankingScore = UILabel::create(CGRectMake(w - 96, 16, 60, 18));
  cell->rankingScore->setFont(UIFont::systemFontOfSize(13));
  cell->rankingScore->setTextColor(UIColor::colorWithWhite(0.45, 1));
  cell->rankingScore->setTextAlignment(NSTextAlignment::Right);
  content->addSubview(cell->rankingScore);
  cell->changeIndicator = UIImageView::create(CGRectMake(w - 26, 17, 12, 16));
  cell->changeIndicator->setHidden(true);
  content->addSubview(cell->changeIndicator);
  auto press = UILongPressGestureRecognizer::create();
  addScreenAction(*press, cell, &RankCell::onLongPressCell);
  content->addGestureRecognizer(press);
  return {cell};
}

}  // namespace

void RankCell::registerNib() {
  UINib::registerBuilder(kNibName, buildRankCell);
  nameScreenActions("RankCell", screenAction("onLongPressCell:", &RankCell::onLongPressCell));
}

void RankCell::setUserRankValue(const std::shared_ptr<User>& entry, std::int32_t rankType) {
  if (!entry) return;
  user = entry;
  rankingIndicator->setImage(RankViewParts::placeIndicatorImage());
  changeIndicator->setHidden(true);
  // A user without a rank shows place 0 and score 0.
  const std::int64_t place = entry->rank ? entry->rank->position : 0;
  rankingPosition->setText(std::to_string(place));
  rankingScore->setText(std::to_string(entry->rank ? entry->rank->score : 0));
  userName->setText(entry->username());
  userAvatar->setUserHeadWithUrl(entry->headURL, -1);
  const auto& me = UserCenter::myUserCenter()->myUser();
  // A row counts as one's own only when someone is logged in and the ids match. The arrow, hidden
  // above for every row, is passed to showChangeArrow only here.
  if (UserCenter::myUserCenter()->isLoggedIn() && me && me->userId == entry->userId) {
    RankViewParts::showChangeArrow(*changeIndicator, rankType);
    rankingIndicator->setHidden(false);
    rankingPosition->setTextColor(UIColor::colorWithRed(63.0 / 255, 209.0 / 255, 173.0 / 255, 1));
  } else {
    rankingIndicator->setHidden(true);
    rankingPosition->setTextColor(UIColor::colorWithRed(115.0 / 255, 115.0 / 255, 115.0 / 255, 1));
  }
  // The plate is sized to the place text even when it is hidden, so the label's 6-point offset is
  // the same for every row.
  const CGFloat width = RankViewParts::indicatorWidth(*rankingPosition);
  CGRect plate = rankingIndicator->frame();
  plate.size.width = width;
  rankingIndicator->setFrame(plate);
  // The place sits on the plate's round end, clear of its point.
  CGRect text = rankingPosition->frame();
  text.origin.x = plate.origin.x + 6;
  rankingPosition->setFrame(text);
  ImageViewStyle::setMasterImageWithUserNameLabel(*masterIcon, static_cast<int>(entry->masterType), *userName);
}

void RankCell::onLongPressCell(UIGestureRecognizer& recognizer) {
  // Only the Began state reports, so one press gives one call however often the recognizer changes
  // state afterwards.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto delegate = delegate_.lock()) delegate->rankCellDidLongPressUser(*this, user);
}

}  // namespace kelvo
