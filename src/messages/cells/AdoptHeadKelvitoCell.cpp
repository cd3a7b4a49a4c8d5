#include "messages/cells/AdoptHeadKelvitoCell.h"

#include <utility>

#include "account/config/MsgAdoptPibbetRangeConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "foundation/data/ColorExtension.h"
#include "messages/cells/AdoptViewControllerBlingMaker.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kBlingSide = 10;

NibObjects buildKelvitoCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<AdoptHeadKelvitoCell>(CGRectMake(0, 0, w, AdoptHeadKelvitoCell::kHeight),
                                                 UITableViewCellStyle::Default, AdoptHeadKelvitoCell::kNibName);
  auto& content = *cell->contentView();
  content.setBackgroundColor(UIColor::colorWithRed(0.93, 0.98, 0.96, 1));
  auto mascot = UIImageView::create(CGRectMake(12, 12, 37, 55));
  mascot->setImage(UIImage::imageNamed("image_kelvito_jump_1"));
  content.addSubview(mascot);
  auto label = UILabel::create(CGRectMake(60, 8, w - 104, 36));
  label->setFont(UIFont::systemFontOfSize(14));
  label->setNumberOfLines(2);
  label->setTextColor(UIColor::colorWithWhite(0.25, 1));
  content.addSubview(label);
  cell->labelContent = label;
  auto pibbet = UIImageView::create(CGRectMake(w - 38, 14, 24, 24));
  pibbet->setImage(UIImage::imageNamed("image_store_item_pibbet"));
  content.addSubview(pibbet);
  cell->viewRightPibbet = pibbet;
  auto store = UIButton::create(CGRectMake(0, 46, 80, 24));
  store->setTitle("去商城", UIControlStateNormal);
  store->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  store->setBackgroundColor(ColorExtension::colorWithHex(0x27CFAD, 1));
  store->layer()->setCornerRadius(4);
  content.addSubview(store);
  cell->buttonStore = store;
  auto contentView = cell->contentView();
  // The button's centre follows the level, measured from the right edge.
  cell->constraintButtonCenterX = NSLayoutConstraint::constraintWithItem(
      store, NSLayoutAttribute::CenterX, NSLayoutRelation::Equal, contentView, NSLayoutAttribute::Right, 1,
      AdoptHeadKelvitoCell::kButtonHiddenCenterX);
  cell->constraintButtonWidth = NSLayoutConstraint::constraintWithItem(
      store, NSLayoutAttribute::Width, NSLayoutRelation::Equal, nullptr, NSLayoutAttribute::NotAnAttribute, 1, 80);
  contentView->addConstraint(cell->constraintButtonCenterX);
  contentView->addConstraint(cell->constraintButtonWidth);
  addScreenAction(*store, cell, &AdoptHeadKelvitoCell::onClickGoStore, UIControlEventTouchUpInside);
  for (const CGPoint origin : {CGPointMake(46, 8), CGPointMake(6, 38), CGPointMake(50, 56)}) {
    auto bling = UIView::create(CGRectMake(origin.x, origin.y, kBlingSide, kBlingSide));
    content.addSubview(bling);
    cell->viewsBling.push_back(bling);
  }
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

AdoptHeadKelvitoCell::AdoptHeadKelvitoCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXTableViewCell(style, std::move(reuseIdentifier)) {}

AdoptHeadKelvitoCell::~AdoptHeadKelvitoCell() {
  auto center = NotificationCenter::defaultCenter();
  if (backgroundObserver_) center->removeObserver(backgroundObserver_);
  if (foregroundObserver_) center->removeObserver(foregroundObserver_);
  if (blingMaker_) blingMaker_->clearBlingFromViews();
}

void AdoptHeadKelvitoCell::registerNib() {
  UINib::registerBuilder(kNibName, buildKelvitoCell);
  nameScreenActions("AdoptHeadKelvitoCell", screenAction("onClickGoStore:", &AdoptHeadKelvitoCell::onClickGoStore));
}

void AdoptHeadKelvitoCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  labelContent->setPreferredMaxLayoutWidth(labelContent->frame().size.width);
  updateViewByPibbet();
  blingMaker_ = AdoptViewControllerBlingMaker::initWithViews(viewsBling);
  auto self = sharedFromThisAs<AdoptHeadKelvitoCell>();
  auto center = NotificationCenter::defaultCenter();
  backgroundObserver_ =
      center->addObserver(self, &AdoptHeadKelvitoCell::enterBackground, UIApplicationDidEnterBackgroundNotification);
  foregroundObserver_ =
      center->addObserver(self, &AdoptHeadKelvitoCell::enterForeground, UIApplicationWillEnterForegroundNotification);
}

void AdoptHeadKelvitoCell::updateViewByPibbet() {
  const auto& user = UserCenter::myUserCenter()->myUser();
  const std::int64_t balance = user && user->money ? user->money->pibbetNum : 0;
  adoptPibbetRangeConfig_ =
      UnifyConfigManager::sharedManager()->getConfigWithName<MsgAdoptPibbetRangeConfig>("msgAdoptPibbetRangeConfig");
  if (!adoptPibbetRangeConfig_ || balance <= adoptPibbetRangeConfig_->msgAdoptPibbetlevel1) {
    updateViewToLevel1();
  } else if (balance <= adoptPibbetRangeConfig_->msgAdoptPibbetlevel2) {
    updateViewToLevel2();
  } else {
    updateViewToLevel3();
  }
}

void AdoptHeadKelvitoCell::updateViewToLevel1() {
  level_ = 1;
  labelContent->setText(kLevel1Text);
  hideStoreButton();
  viewRightPibbet->setHidden(false);
}

void AdoptHeadKelvitoCell::updateViewToLevel2() {
  level_ = 2;
  labelContent->setText(kLevel2Text);
  hideStoreButton();
  viewRightPibbet->setHidden(false);
}

void AdoptHeadKelvitoCell::updateViewToLevel3() {
  level_ = 3;
  labelContent->setText(kLevel3Text);
  showStoreButton();
  viewRightPibbet->setHidden(true);
}

void AdoptHeadKelvitoCell::showStoreButton() {
  buttonStore->setHidden(false);
  constraintButtonCenterX->setConstant(kButtonShownCenterX);
}

void AdoptHeadKelvitoCell::hideStoreButton() {
  buttonStore->setHidden(true);
  constraintButtonCenterX->setConstant(kButtonHiddenCenterX);
}

void AdoptHeadKelvitoCell::addBling() {
  if (blingMaker_) blingMaker_->drawBlingOnViews();
}

void AdoptHeadKelvitoCell::clearBling() {
  if (blingMaker_) blingMaker_->clearBlingFromViews();
}

void AdoptHeadKelvitoCell::enterBackground(const Notification&) { clearBling(); }

void AdoptHeadKelvitoCell::enterForeground(const Notification&) { addBling(); }

void AdoptHeadKelvitoCell::onClickGoStore(UIControl&) {
  if (auto delegate = delegate_.lock()) delegate->didKelvitoCellClickGoStore(*this);
}

}  // namespace kelvo
