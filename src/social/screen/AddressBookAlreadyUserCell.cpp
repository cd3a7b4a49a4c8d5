/*
 * Builds the row for a contact who already has an account in code, and registers that builder
 * under the interface-file name, so instantiating that nib runs buildAlreadyUserRow.
 * setContactsInfo keeps the user and fills the row. The follow button goes through
 * FollowButtonHandler, which is given the same user, and a tap on the head picture reaches the
 * weakly held delegate.
 */
#include "social/screen/AddressBookAlreadyUserCell.h"

#include <string>

#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "social/screen/FollowButtonHandler.h"

namespace kelvo {
namespace {

constexpr CGFloat kUserRowHeight = 63;
constexpr const char* kDefaultFriendHead = "image_user_friend_default";

// The owner is ignored. The row spans the screen width w, and every label runs from x 68 to w −
// 92, leaving room for the follow button from w − 85 to w − 15 (on a 375-point screen, x 290 to
// 360).
NibObjects buildAlreadyUserRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<AddressBookAlreadyUserCell>(CGRectMake(0, 0, w, kUserRowHeight),
                                                       UITableViewCellStyle::Default,
                                                       std::string(AddressBookAlreadyUserCell::kReuseIdentifier));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const auto& content = cell->contentView();
  cell->imageUserHead = KXImageView::create(CGRectMake(15, 10, 43, 43));
  // Half the 43-point side, so the picture is clipped to a circle.
  cell->imageUserHead->layer()->setCornerRadius(21.5);
  cell->imageUserHead->setClipsToBounds(true);
  // Lets the tap recognizer added below receive touches on the picture.
  cell->imageUserHead->setUserInteractionEnabled(true);
  content->addSubview(cell->imageUserHead);
  cell->labelNameInIphone = UILabel::create(CGRectMake(68, 8, w - 160, 20));
  cell->labelNameInIphone->setFont(UIFont::systemFontOfSize(15));
  content->addSubview(cell->labelNameInIphone);
  cell->labelNameInKelvo = UILabel::create(CGRectMake(68, 27, w - 160, 16));
  cell->labelNameInKelvo->setFont(UIFont::systemFontOfSize(12));
  cell->labelNameInKelvo->setTextColor(UIColor::colorWithRed(47 / 255.0, 143 / 255.0, 126 / 255.0, 1));
  content->addSubview(cell->labelNameInKelvo);
  cell->lableTelephoneNum = UILabel::create(CGRectMake(68, 43, w - 160, 14));
  cell->lableTelephoneNum->setFont(UIFont::systemFontOfSize(11));
  cell->lableTelephoneNum->setTextColor(UIColor::colorWithWhite(0.45, 1));
  content->addSubview(cell->lableTelephoneNum);
  cell->buttonFollowing = UIButton::create(CGRectMake(w - 85, 16, 70, 30));
  cell->buttonFollowing->titleLabel()->setFont(UIFont::systemFontOfSize(13));
  content->addSubview(cell->buttonFollowing);
  // A 1-point divider along the row's bottom edge, at y 62 of the 63.
  cell->imageViewCutLine = UIImageView::create(CGRectMake(15, kUserRowHeight - 1, w - 15, 1));
  cell->imageViewCutLine->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
  content->addSubview(cell->imageViewCutLine);
  // The handler is made after the button it drives and is kept by the cell.
  cell->followHandler = std::make_shared<FollowButtonHandler>(cell->buttonFollowing);
  addScreenAction(*cell->buttonFollowing, cell, &AddressBookAlreadyUserCell::onButtonFollowing,
                  UIControlEventTouchUpInside);
  auto headTap = UITapGestureRecognizer::create();
  addScreenAction(*headTap, cell, &AddressBookAlreadyUserCell::onTapUserHead);
  cell->imageUserHead->addGestureRecognizer(headTap);
  return {cell};
}

}  // namespace

void AddressBookAlreadyUserCell::registerNib() {
  UINib::registerBuilder(kName, buildAlreadyUserRow);
  // Names the two actions by selector text so the interface loader can bind them.
  nameScreenActions(kName, screenAction("onButtonFollowing:", &AddressBookAlreadyUserCell::onButtonFollowing),
                    screenAction("onTapUserHead:", &AddressBookAlreadyUserCell::onTapUserHead));
}

AddressBookAlreadyUserCell::~AddressBookAlreadyUserCell() = default;

void AddressBookAlreadyUserCell::setContactsInfo(const std::shared_ptr<User>& user) {
  user_ = user;
  // A null user is stored, but the views keep whatever an earlier use of the row put there.
  if (!user) return;
  imageUserHead->setUserHeadWithUrl(user->headURL, -1, kDefaultFriendHead);
  // The number and address-book name come from the contact behind the user; without one, both
  // labels are emptied.
  lableTelephoneNum->setText(user->contactsMsg ? user->contactsMsg->phone : std::string());
  labelNameInIphone->setText(user->contactsMsg ? user->contactsMsg->name : std::string());
  labelNameInKelvo->setText(user->username());
  followHandler->setUser(user);
}

void AddressBookAlreadyUserCell::onButtonFollowing(UIControl&) { followHandler->press(); }

void AddressBookAlreadyUserCell::onTapUserHead() {
  // If the delegate has gone, the tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->addressBookAlreadyUserCellDidTapUserHead(*this, user_);
}

}  // namespace kelvo
