/*
 * Fills the card that is captured as a picture for a leaderboard share, and builds the text posted
 * with it. initWithFrame lays out a white rounded plate on a green ground, the board name, a round
 * picture with a crown spot at its upper right, the name and the place line. setRankShareView
 * fills those views from one entry and rebuilds sharedText from the board name it has just set.
 * getRankShareText falls back to the default text while sharedText is still empty. The last head
 * bytes and their decoded image are kept, so a repeated fill with the same bytes skips decoding.
 */
#include "daily/view/RankShareView.h"

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "platform/net/ServerConfig.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

constexpr const char* kDownloadPath = "apps/qk/fenxiang";
constexpr const char* kDefaultShareText =
    "努力答题助人为乐，就能登上Kelvo排行榜！没错，我要做Kelvo的下一个学霸大神~大家来膜拜吧！作业答疑神器，Kelvo下载地址： ";

// Makes the centred label used for the card's three text rows; the caller still adds it as a
// subview.
std::shared_ptr<UILabel> shareLabel(CGRect frame, CGFloat size, bool bold, UIColor colour) {
  auto label = UILabel::create(frame);
  label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
  label->setTextColor(colour);
  label->setTextAlignment(NSTextAlignment::Center);
  return label;
}

}  // namespace

std::string RankShareView::rankTypeName(std::int64_t rankType) {
  switch (rankType) {
    case 1:
      return "优解达人";
    case 2:
      return "采纳之星";
    case 3:
      return "Pibbet土豪";
    default:
      return "排行榜";
  }
}

std::string RankShareView::downloadPageAddress() { return ServerConfig::shared()->siteAddress(kDownloadPath); }

void RankShareView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  const CGFloat w = frame.size.width;
  setBackgroundColor(UIColor::colorWithRed(63.0 / 255, 209.0 / 255, 173.0 / 255, 1));
  auto plate = UIView::create(CGRectMake(12, 12, w - 24, frame.size.height - 24));
  plate->setBackgroundColor(UIColor::whiteColor());
  plate->layer()->setCornerRadius(8);
  addSubview(plate);
  rankingType = shareLabel(CGRectMake(0, 24, w, 24), 18, true, UIColor::colorWithRed(0.2, 0.62, 0.52, 1));
  addSubview(rankingType);
  // (w - 80) / 2 centres the 80-point picture, giving x 110 at the default width of 300. The crown
  // at x + 56 and y 48 overlaps the picture's upper right edge.
  userAvatar = KXImageView::create(CGRectMake((w - 80) / 2, 60, 80, 80));
  userAvatar->setContentMode(UIViewContentMode::ScaleAspectFill);
  userAvatar->setClipsToBounds(true);
  userAvatar->layer()->setCornerRadius(40);
  addSubview(userAvatar);
  rankingTopIcon = UIImageView::create(CGRectMake((w - 80) / 2 + 56, 48, 36, 30));
  rankingTopIcon->setHidden(true);
  addSubview(rankingTopIcon);
  userName = shareLabel(CGRectMake(0, 148, w, 22), 16, false, UIColor::colorWithWhite(0.2, 1));
  addSubview(userName);
  rankingPosition = shareLabel(CGRectMake(0, 178, w, 24), 17, true, UIColor::colorWithRed(0.93, 0.45, 0.2, 1));
  addSubview(rankingPosition);
}

void RankShareView::setRankShareView(const std::shared_ptr<User>& entry, std::int64_t rankType,
                                     const Bytes* headImage) {
  // Returns before touching any view, so the card and sharedText keep the previous entry's values.
  if (!entry || !entry->rank) return;
  const std::int64_t place = entry->rank->position;
  // The picture name is built from the place, so place 2 gives "image_rank_top_icon_2". The crown
  // is hidden again for other places because the same card is filled more than once.
  if (place <= 3) {
    rankingTopIcon->setImage(UIImage::imageNamed("image_rank_top_icon_" + std::to_string(place)));
    rankingTopIcon->setHidden(false);
  } else {
    rankingTopIcon->setHidden(true);
  }
  rankingType->setText(rankTypeName(rankType));
  userName->setText(entry->username());
  const std::string placeText = std::to_string(static_cast<int>(place));
  rankingPosition->setText("第" + placeText + "名，快来膜拜吧！");
  if (!headImage) {
    headBytes_.clear();
    headImage_ = nullptr;
  } else if (!headImage_ || headBytes_ != *headImage) {
    headBytes_ = *headImage;
    headImage_ = UIImage::imageWithData(headBytes_);
  }
  userAvatar->setImage(headImage_ ? headImage_ : UIImage::imageNamed("image_user_default"));
  // Reads the board name back from the label set above, so the text and the card always name the
  // same board.
  sharedText = "我在#Kelvo#上答题无数，跻身" + rankingType->text() + "第" + placeText +
               "名，快来膜拜吧!作业答疑神器，Kelvo下载地址： " + downloadPageAddress();
}

std::string RankShareView::getRankShareText() {
  if (sharedText.empty()) sharedText = getRankShareDefaultText();
  return sharedText;
}

std::string RankShareView::getRankShareDefaultText() const {
  return std::string(kDefaultShareText) + downloadPageAddress();
}

}  // namespace kelvo
