#include "social/screen/AddressBookNotUserCell.h"

#include <string>

#include "account/model/Contacts.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "social/model/SelectContacts.h"

namespace kelvo {
namespace {

constexpr CGFloat kNotUserRowHeight = 63;

NibObjects buildNotUserRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<AddressBookNotUserCell>(CGRectMake(0, 0, w, kNotUserRowHeight),
                                                   UITableViewCellStyle::Default,
                                                   std::string(AddressBookNotUserCell::kReuseIdentifier));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->lableFriendName = UILabel::create(CGRectMake(15, 10, w - 100, 22));
  cell->lableFriendName->setFont(UIFont::systemFontOfSize(16));
  cell->contentView()->addSubview(cell->lableFriendName);
  cell->labelPhoneNumber = UILabel::create(CGRectMake(15, 34, w - 100, 18));
  cell->labelPhoneNumber->setFont(UIFont::systemFontOfSize(13));
  cell->labelPhoneNumber->setTextColor(UIColor::colorWithWhite(0.45, 1));
  cell->contentView()->addSubview(cell->labelPhoneNumber);
  cell->buttonSelectInvite = UIButton::create(CGRectMake(w - 50, 16, 30, 30));
  cell->contentView()->addSubview(cell->buttonSelectInvite);
  cell->imageViewCutLine = UIImageView::create(CGRectMake(15, kNotUserRowHeight - 1, w - 15, 1));
  cell->imageViewCutLine->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
  cell->contentView()->addSubview(cell->imageViewCutLine);
  addScreenAction(*cell->buttonSelectInvite, cell, &AddressBookNotUserCell::onButtonSelectInvite,
                  UIControlEventTouchUpInside);
  return {cell};
}

}  // namespace

void AddressBookNotUserCell::registerNib() {
  UINib::registerBuilder(kName, buildNotUserRow);
  nameScreenActions(kName, screenAction("onButtonSelectInvite:", &AddressBookNotUserCell::onButtonSelectInvite));
}

AddressBookNotUserCell::~AddressBookNotUserCell() = default;

void AddressBookNotUserCell::setContactsInfo(const std::shared_ptr<SelectContacts>& contacts) {
  selectContacts_ = contacts;
  isSelected_ = contacts && contacts->isSelected;
  lableFriendName->setText(contacts && contacts->contacts ? contacts->contacts->name : std::string());
  labelPhoneNumber->setText(contacts && contacts->contacts ? contacts->contacts->phone : std::string());
  updateTick();
}

void AddressBookNotUserCell::onButtonSelectInvite(UIControl&) {
  if (!selectContacts_) return;
  if (auto delegate = delegate_.lock()) {
    delegate->setSelectedNum(delegate->selectedNum() + (selectContacts_->isSelected ? -1 : 1));
    delegate->updateInviteButtonView();
  }
  selectContacts_->isSelected = !selectContacts_->isSelected;
  isSelected_ = selectContacts_->isSelected;
  updateTick();
}

void AddressBookNotUserCell::updateTick() {
  auto picture = UIImage::imageNamed(isSelected_ ? kTickedImage : kUntickedImage);
  buttonSelectInvite->setImage(picture, UIControlStateNormal);
  // Without the bundle's picture the tick still reads.
  if (!picture) buttonSelectInvite->setTitle(std::string(isSelected_ ? "☑" : "☐"), UIControlStateNormal);
  buttonSelectInvite->setTitleColor(UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 182 / 255.0, 1),
                                    UIControlStateNormal);
}

}  // namespace kelvo
