/*
 * Builds the relation row in code and binds it to a user. registerNib installs buildRelationRow
 * under kName and names the two actions. The builder creates the views, stores them in the cell's
 * outlets, and wires the unfollow button and a head-picture tap to the cell. The cell forwards
 * each of these to its weakly held delegate while that delegate still exists. setCellData fills
 * the labels from the user and hides the unfollow button when it should not show.
 */
#include "user/relation/MyRelationCell.h"

#include <string>
#include <utility>

#include "account/model/User.h"
#include "account/model/UserGrade.h"
#include "foundation/style/ColorStyle.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kRelationHeadSide = 45;

// The row: head picture on the left, name over level, the unfollow button
// on the right, a hairline under it.
NibObjects buildRelationRow(const std::shared_ptr<KVCObject>&) {
  // The row width follows the screen: the labels are w − 160 wide and the button starts 82 points
  // from the right. On a 375-point screen the labels are 215 wide and the button starts at x 293.
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<MyRelationCell>(CGRectMake(0, 0, w, MyRelationCell::kHeight));
  cell->setBackgroundColor(UIColor::whiteColor());
  auto content = cell->contentView();
  auto head = KXImageView::create(CGRectMake(12, 11, kRelationHeadSide, kRelationHeadSide));
  // Half the 45-point side makes the head a circle, and masking clips the picture to it.
  head->layer()->setCornerRadius(kRelationHeadSide / 2);
  head->layer()->setMasksToBounds(true);
  // Interaction is switched on so the tap recognizer added below receives touches on the head.
  head->setUserInteractionEnabled(true);
  content->addSubview(head);
  auto name = UILabel::create(CGRectMake(68, 14, w - 160, 20));
  name->setFont(UIFont::systemFontOfSize(15));
  name->setTextColor(UIColor::colorWithRed(0.2, 0.2, 0.2, 1));
  content->addSubview(name);
  auto level = UILabel::create(CGRectMake(68, 37, w - 160, 16));
  level->setFont(UIFont::systemFontOfSize(12));
  level->setTextColor(ColorStyle::readableGreenColor());
  content->addSubview(level);
  auto cancel = UIButton::create(CGRectMake(w - 82, 19, 70, 28));
  cancel->setTitle(std::string("取消关注"), UIControlStateNormal);
  cancel->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  cancel->titleLabel()->setFont(UIFont::systemFontOfSize(13));
  cancel->layer()->setCornerRadius(4);
  cancel->layer()->setBorderWidth(0.5);
  content->addSubview(cancel);
  // The hairline fills the last half point of the 67-point row, inset 12 points from the left.
  auto line = UIView::create(CGRectMake(12, MyRelationCell::kHeight - 0.5, w - 12, 0.5));
  line->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
  content->addSubview(line);
  cell->imageUserHead = head;
  cell->labelUserName = name;
  cell->labelUserLevel = level;
  cell->buttonCancel = cancel;
  addScreenAction(*cancel, cell, &MyRelationCell::cancelFollow, UIControlEventTouchUpInside);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, cell, &MyRelationCell::handleTapHead);
  head->addGestureRecognizer(tap);
  // Called after the outlets are set, as a row loaded from an interface file would be.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

MyRelationCell::MyRelationCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXCommonCell(style, std::move(reuseIdentifier)) {}

MyRelationCell::~MyRelationCell() = default;

void MyRelationCell::registerNib() {
  UINib::registerBuilder(kName, buildRelationRow);
  nameScreenActions(kName, screenAction("cancelFollow:", &MyRelationCell::cancelFollow),
                    screenAction("handleTapHead:", &MyRelationCell::handleTapHead));
}

void MyRelationCell::setCellData(const std::shared_ptr<User>& user, bool isMyFollowing, bool isShowFollowButton) {
  user_ = user;
  // A null user leaves the labels as they were, so a reused row keeps the previous user's text
  // while user() returns null.
  if (user) setCellDataOfUser(*user);
  if (!isShowFollowButton || !isMyFollowing) buttonCancel->setHidden(true);
}

void MyRelationCell::setCellDataOfUser(const User& user) {
  imageUserHead->setUserHeadWithUrl(user.headURL, -1);
  labelUserName->setText(user.username());
  // A user without a grade shows level 0, as "LV.0 " followed by the title.
  const std::int64_t level = user.grade ? user.grade->level() : 0;
  labelUserLevel->setText("LV." + std::to_string(level) + " " + user.title);
}

void MyRelationCell::cancelFollow(UIControl&) {
  // Nothing happens when the delegate has gone.
  if (auto delegate = delegate_.lock()) delegate->cancelFollowOther(*this);
}

void MyRelationCell::handleTapHead(UIGestureRecognizer&) {
  if (auto delegate = delegate_.lock()) delegate->myRelationCellapHead(*this);
}

}  // namespace kelvo
