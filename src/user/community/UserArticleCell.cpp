/*
 * Builds the user-area thread row in code and registers it under its name, together with the named
 * action for its more button. The builder lays out the community topic row, puts the more button
 * at the right end of the author line, moves the board mark to the button's left, and then runs
 * awakeFromNib. awakeFromNib turns off the row's long-press recognizers. The more button calls the
 * same delegate method a long press would, so the delegate's menu code serves both. The base fills
 * the rest of each row; the overrides here swap in kMyselfName for the logged-in author and show
 * the board name as the only mark.
 */
#include "user/community/UserArticleCell.h"

#include "account/banner/CommunityBlockTypeManager.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "community/model/CommunityArticle.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/ImageViewStyle.h"
#include "kit/control/KXTipViewDecorator.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kMoreButtonWidth = 40;

// The interface file: the topic row, with the more button at the right end
// of the author line and the board mark moved to its left.
NibObjects buildUserArticleRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<UserArticleCell>(CGRectMake(0, 0, w, 170));
  CommunityListCell::layOutRow(cell);
  // The button is 40 pt wide and 10 pt in from the right edge; on a 375-pt screen it spans x 325
  // to 365.
  cell->buttonMore = UIButton::create(CGRectMake(w - 10 - kMoreButtonWidth, 5, kMoreButtonWidth, 40));
  cell->buttonMore->setTitle(std::string("▼"), UIControlStateNormal);
  cell->buttonMore->setTitleColor(ColorStyle::readableGrayColor(), UIControlStateNormal);
  cell->buttonMore->setExclusiveTouch(true);
  cell->headView->addSubview(cell->buttonMore);
  addScreenAction(*cell->buttonMore, cell, &UserArticleCell::onClickButtonMore, UIControlEventTouchUpInside);
  CGRect tag = cell->imageViewGrade->frame();
  // The mark starts 90 pt further left than the button: 375 - 10 - 40 - 90 = 235 on a 375-pt
  // screen.
  tag.origin.x = w - 10 - kMoreButtonWidth - 90;
  cell->imageViewGrade->setFrame(tag);
  CGRect label = cell->labelGrade->frame();
  // The label keeps the tag's horizontal margin inside the moved tag.
  label.origin.x = tag.origin.x + CommunityListCell::kTagHorizontalMargin;
  cell->labelGrade->setFrame(label);
  // Called by hand so that this row gets the same set-up as a row from an interface file, after
  // layOutRow has created its recognizers.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

UserArticleCell::UserArticleCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : CommunityListCell(style, std::move(reuseIdentifier)) {}

UserArticleCell::~UserArticleCell() = default;

void UserArticleCell::registerNib() {
  UINib::registerBuilder(kName, buildUserArticleRow);
  // Maps the selector string to the member, so the action can be found by name.
  nameScreenActions("UserArticleCell", screenAction("onClickButtonMore:", &UserArticleCell::onClickButtonMore));
}

void UserArticleCell::awakeFromNib() {
  CommunityListCell::awakeFromNib();
  for (const auto& recognizer : contentView()->gestureRecognizers()) {
    // Only long-press recognizers are disabled; taps on the content still reach the base.
    if (dynamic_cast<UILongPressGestureRecognizer*>(recognizer.get())) recognizer->setEnabled(false);
  }
}

void UserArticleCell::setHeaderViewContent(const CommunityArticle& article) {
  CommunityListCell::setHeaderViewContent(article);
  const auto& user = article.user();
  // With no user, or another user, the base's name and badge stay as they are.
  if (!user || !UserCenter::myUserCenter()->isMyself(*user)) return;
  labelUserName->setText(std::string(kMyselfName));
  // The badge follows the name's width.
  ImageViewStyle::setMasterImageWithUserNameLabel(*imageViewMaster, static_cast<int>(user->masterType),
                                                  *labelUserName);
}

std::string UserArticleCell::boardName(const CommunityArticle& article) {
  // A name from the board list takes precedence; the thread's own blockName is used only when the
  // id is not known there.
  auto known = CommunityBlockTypeManager::getInstance()->getBlockNameWithBlockId(article.blockID());
  return known ? *known : article.blockName();
}

void UserArticleCell::setMark(const CommunityArticle& article) {
  // Unhidden for every row, whatever a reused cell last showed, since every thread has a board
  // name to show.
  imageViewGrade->setHidden(false);
  labelGrade->setHidden(false);
  KXTipViewDecorator::setLeftTip(boardName(article), kBoardMarkColor, *labelGrade, *imageViewGrade,
                                 kTagHorizontalMargin, kTagVerticalMargin);
}

void UserArticleCell::onClickButtonMore(UIControl&) {
  // With no delegate the tap does nothing.
  if (auto d = delegate()) d->communityListCellDidLongPress(*this);
}

}  // namespace kelvo
