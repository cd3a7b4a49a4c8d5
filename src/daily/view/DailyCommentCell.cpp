#include "daily/view/DailyCommentCell.h"

#include <algorithm>
#include <string>

#include "account/model/User.h"
#include "daily/model/DailyComment.h"
#include "daily/view/DailyCommentCellDelegate.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kContentWidth = 290;
constexpr CGFloat kContentFontSize = 15;
// Head, name and time above the text, the praise row below it.
constexpr CGFloat kFrameHeight = 93;

NibObjects buildCommentCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = DailyCommentCell::create(CGRectMake(0, 0, w, kFrameHeight + 20));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->imageViewHead = KXImageView::create(CGRectMake(10, 12, 36, 36));
  cell->imageViewHead->layer()->setCornerRadius(2);
  cell->imageViewHead->setClipsToBounds(true);
  cell->contentView()->addSubview(cell->imageViewHead);
  auto author = UIButton::create(CGRectMake(10, 12, 160, 36));
  addScreenAction(*author, cell, &DailyCommentCell::onButtonUser, UIControlEventTouchUpInside);
  cell->contentView()->addSubview(author);
  cell->labelUserName = UILabel::create(CGRectMake(54, 12, 160, 18));
  cell->labelUserName->setFont(UIFont::systemFontOfSize(14));
  cell->labelUserName->setTextColor(UIColor::colorWithRed(0.25, 0.45, 0.65, 1));
  cell->contentView()->addSubview(cell->labelUserName);
  cell->labelTime = UILabel::create(CGRectMake(54, 32, 160, 16));
  cell->labelTime->setFont(UIFont::systemFontOfSize(11));
  cell->labelTime->setTextColor(UIColor::colorWithWhite(0.45, 1));
  cell->contentView()->addSubview(cell->labelTime);
  cell->labelContent = UILabel::create(CGRectMake(15, 58, kContentWidth, 20));
  cell->labelContent->setNumberOfLines(0);
  cell->labelContent->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  cell->labelContent->setFont(UIFont::systemFontOfSize(kContentFontSize));
  cell->labelContent->setTextColor(UIColor::colorWithWhite(0.2, 1));
  cell->contentView()->addSubview(cell->labelContent);
  cell->buttonPraise = UIButton::create(CGRectMake(w - 70, 14, 54, 24));
  cell->buttonPraise->setTitleEdgeInsets(UIEdgeInsets{0, 18, 0, 0});
  cell->buttonPraise->titleLabel()->setFont(UIFont::systemFontOfSize(12));
  addScreenAction(*cell->buttonPraise, cell, &DailyCommentCell::onButtonPraise, UIControlEventTouchUpInside);
  cell->contentView()->addSubview(cell->buttonPraise);
  return {cell};
}

}  // namespace

void DailyCommentCell::registerNib() {
  UINib::registerBuilder(kNibName, buildCommentCell);
  nameScreenActions("DailyCommentCell", screenAction("onButtonUser:", &DailyCommentCell::onButtonUser),
                    screenAction("onButtonPraise:", &DailyCommentCell::onButtonPraise));
}

CGFloat DailyCommentCell::calHeightWithDailyComment(const DailyComment& comment) {
  const CGSize size = sizeWithFont(comment.content().value_or(""), UIFont::systemFontOfSize(kContentFontSize),
                                   CGSizeMake(kContentWidth, 100000), NSLineBreakMode::ByCharWrapping);
  return size.height + kFrameHeight;
}

void DailyCommentCell::setData(const std::shared_ptr<DailyComment>& comment) {
  dailyComment = comment;
  const auto& user = comment->user;
  imageViewHead->setUserHeadWithUrl(user ? user->headURL : std::string(), -1);
  labelUserName->setText(user ? user->username() : std::string());
  labelTime->setText(comment->timeString);
  labelContent->setText(comment->content().value_or(""));
  const CGFloat height = calHeightWithDailyComment(*comment) - kFrameHeight;
  labelContent->setFrame(CGRectMake(15, 58, kContentWidth, height));
  buttonPraise->setTitle(std::to_string(std::min(comment->praiseNum, kShownPraiseLimit)), UIControlStateNormal);
  showPraiseLook(comment->praiseEnabled);
}

void DailyCommentCell::showPraiseLook(bool enabled) {
  buttonPraise->setBackgroundImage(
      UIImage::imageNamed(enabled ? "button_daily_comment_praise" : "button_daily_comment_praise_down"),
      UIControlStateNormal);
  buttonPraise->setTitleColor(enabled ? UIColor::colorWithWhite(137 / 255.0, 1)
                                      : UIColor::colorWithRed(0xFF / 255.0, 0x67 / 255.0, 0x5B / 255.0, 1),
                              UIControlStateNormal);
  buttonPraise->setAlpha(1);
}

void DailyCommentCell::makePraise() {
  if (!dailyComment) return;
  dailyComment->praiseNum += 1;
  dailyComment->praiseEnabled = false;
  showPraiseLook(false);
  buttonPraise->setTitle(std::to_string(dailyComment->praiseNum), UIControlStateNormal);
}

void DailyCommentCell::onButtonPraise(UIControl&) {
  if (auto target = delegate.lock()) target->dailyCommentCellDidTapPraiseButton(*this);
}

void DailyCommentCell::onButtonUser(UIControl&) {
  if (auto target = delegate.lock()) target->dailyCommentCellDidTapUser(*this);
}

}  // namespace kelvo
