#include "social/screen/SinaCell.h"

#include <string>

#include "account/model/User.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "social/model/SelectSinaFriend.h"
#include "social/model/SinaFriend.h"
#include "social/screen/FollowButtonHandler.h"

namespace kelvo {
namespace {

constexpr CGFloat kSinaRowHeight = 63;

NibObjects buildSinaRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<SinaCell>(CGRectMake(0, 0, w, kSinaRowHeight), UITableViewCellStyle::Default,
                                     std::string(SinaCell::kReuseIdentifier));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const auto& content = cell->contentView();
  cell->imageHead = KXImageView::create(CGRectMake(15, 10, 43, 43));
  cell->imageHead->layer()->setCornerRadius(21.5);
  cell->imageHead->setClipsToBounds(true);
  content->addSubview(cell->imageHead);
  cell->labelSinaName = UILabel::create(CGRectMake(68, 12, w - 160, 20));
  cell->labelSinaName->setFont(UIFont::systemFontOfSize(15));
  content->addSubview(cell->labelSinaName);
  cell->localName = UILabel::create(CGRectMake(68, 34, w - 160, 16));
  cell->localName->setFont(UIFont::systemFontOfSize(12));
  cell->localName->setTextColor(UIColor::colorWithRed(47 / 255.0, 143 / 255.0, 126 / 255.0, 1));
  content->addSubview(cell->localName);
  cell->buttonFollow = UIButton::create(CGRectMake(w - 85, 16, 70, 30));
  cell->buttonFollow->titleLabel()->setFont(UIFont::systemFontOfSize(13));
  content->addSubview(cell->buttonFollow);
  cell->buttonInvite = UIButton::create(CGRectMake(w - 50, 16, 30, 30));
  content->addSubview(cell->buttonInvite);
  auto cut = UIImageView::create(CGRectMake(15, kSinaRowHeight - 1, w - 15, 1));
  cut->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
  content->addSubview(cut);
  cell->followHandler = std::make_shared<FollowButtonHandler>(cell->buttonFollow);
  addScreenAction(*cell->buttonFollow, cell, &SinaCell::onButtonFollow, UIControlEventTouchUpInside);
  addScreenAction(*cell->buttonInvite, cell, &SinaCell::onButtonInvite, UIControlEventTouchUpInside);
  return {cell};
}

}  // namespace

void SinaCell::registerNib() {
  UINib::registerBuilder(kName, buildSinaRow);
  nameScreenActions(kName, screenAction("onButtonFollow:", &SinaCell::onButtonFollow),
                    screenAction("onButtonInvite:", &SinaCell::onButtonInvite));
}

SinaCell::~SinaCell() = default;

void SinaCell::setSinaFriend(const std::shared_ptr<SelectSinaFriend>& sinaFriend) {
  selectSinaFriend_ = sinaFriend;
  const auto& weiboFriend = sinaFriend ? sinaFriend->sinaFriend : nullptr;
  if (!weiboFriend) return;
  imageHead->setUserHeadWithUrl(weiboFriend->sinaHeadUrl, 0);
  labelSinaName->setText(weiboFriend->sinaNickName);
  if (weiboFriend->isBinding && weiboFriend->user) {
    buttonFollow->setHidden(false);
    buttonInvite->setHidden(true);
    localName->setText("Kelvo昵称：" + weiboFriend->user->username());
    followHandler->setUser(weiboFriend->user);
    return;
  }
  buttonFollow->setHidden(true);
  buttonInvite->setHidden(false);
  localName->setText("");
  updateSelectButton();
}

void SinaCell::onButtonFollow(UIControl&) { followHandler->press(); }

void SinaCell::onButtonInvite(UIControl&) {
  if (!selectSinaFriend_) return;
  auto delegate = delegate_.lock();
  if (selectSinaFriend_->isSelected) {
    selectSinaFriend_->isSelected = false;
    updateSelectButton();
    if (delegate) delegate->sinaCellIsSelect(*this, false);
    return;
  }
  if (delegate && delegate->sinaCellSelectMaxNumber(*this)) {
    KXToast::makeToast(kMaxSelectionToast, 0);
    return;
  }
  selectSinaFriend_->isSelected = true;
  updateSelectButton();
  if (delegate) delegate->sinaCellIsSelect(*this, true);
}

void SinaCell::updateSelectButton() {
  const bool selected = selectSinaFriend_ && selectSinaFriend_->isSelected;
  auto picture = UIImage::imageNamed(selected ? "button_weibo_invite_selected" : "button_weibo_invite_unSelected");
  buttonInvite->setBackgroundImage(picture, UIControlStateNormal);
}

}  // namespace kelvo
