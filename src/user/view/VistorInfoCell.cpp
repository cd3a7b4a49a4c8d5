/*
 * Builds the cell a visitor sees on the user home in code and registers that builder and the
 * selector names of its four actions. Its layout is a green header with a round head button, a
 * sign-in button, two half-width buttons and a hint line below. Each action works alone. The head
 * button shows a toast and then opens sign-in, and the sign-in button only opens it. The left
 * button logs an event and opens a web page on the site, and the right button logs one event now
 * and one later before opening the shop.
 */
#include "user/view/VistorInfoCell.h"

#include "analytics/KXUMSAgent.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/pageforward/KXPageForwardDelegate.h"
#include "shell/base/pageforward/KXPageForwardManager.h"
#include "shell/base/pageforward/KXPageForwardTransitionConfig.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// The header band ends at 230; the hint sits below it at y 242, on the cell's clear background.
constexpr CGFloat kVisitorBackgroundHeight = 230;

// Shared look of the three text buttons: 14-point white title on `background` with 4-point rounded
// corners.
std::shared_ptr<UIButton> visitorButton(CGRect frame, const char* title, UIColor background) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->setBackgroundColor(background);
  button->layer()->setCornerRadius(4);
  return button;
}

NibObjects buildVistorInfoCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<VistorInfoCell>(CGRectMake(0, 0, width, VistorInfoCell::kHeight));
  auto content = cell->contentView();
  cell->setBackgroundColor(UIColor::clearColor());
  auto background = UIView::create(CGRectMake(0, 0, width, kVisitorBackgroundHeight));
  background->setBackgroundColor(UIColor::colorWithRed(43 / 255.0, 138 / 255.0, 87 / 255.0, 1));
  content->addSubview(background);
  const auto& self = cell;
  // The head button is a centred 70-point square: a 320 width gives x 125.
  cell->userHeadImageButton = UIButton::create(CGRectMake((width - 70) / 2, 40, 70, 70));
  cell->userHeadImageButton->setImage(UIImage::imageNamed("image_user_head_default_large"), UIControlStateNormal);
  // A radius of half the side, with masking, clips the button to a circle.
  cell->userHeadImageButton->layer()->setCornerRadius(35);
  cell->userHeadImageButton->layer()->setMasksToBounds(true);
  // The action's target is the cell itself.
  addScreenAction(*cell->userHeadImageButton, self, &VistorInfoCell::userHeadButtonAction, UIControlEventTouchUpInside);
  content->addSubview(cell->userHeadImageButton);
  // The buttons' white titles read on the deeper green (a light wash over
  // the header's green leaves them under 3:1).
  const UIColor panel = UIColor::colorWithRed(32 / 255.0, 112 / 255.0, 70 / 255.0, 1);
  cell->buttonLogin = visitorButton(CGRectMake((width - 120) / 2, 128, 120, 34), "登录 / 注册", panel);
  addScreenAction(*cell->buttonLogin, self, &VistorInfoCell::loginAction, UIControlEventTouchUpInside);
  content->addSubview(cell->buttonLogin);
  // Two halves with 16-point outer margins and a 16-point gap: a 320 width gives 16–152 and
  // 168–304.
  cell->buttonPibbet = visitorButton(CGRectMake(16, 182, width / 2 - 24, 34), "Pibbet介绍", panel);
  addScreenAction(*cell->buttonPibbet, self, &VistorInfoCell::pibbetAction, UIControlEventTouchUpInside);
  content->addSubview(cell->buttonPibbet);
  cell->buttonStore = visitorButton(CGRectMake(width / 2 + 8, 182, width / 2 - 24, 34), "商城", panel);
  addScreenAction(*cell->buttonStore, self, &VistorInfoCell::storeAction, UIControlEventTouchUpInside);
  content->addSubview(cell->buttonStore);
  auto hint = UILabel::create(CGRectMake(0, 242, width, 30));
  hint->setTextAlignment(NSTextAlignment::Center);
  hint->setFont(UIFont::systemFontOfSize(13));
  hint->setTextColor(UIColor::colorWithWhite(0.45, 1));
  hint->setText("登录后查看你的提问、回答和Pibbet");
  content->addSubview(hint);
  cell->awakeFromNib();
  return {cell};
}

// The event id is passed as both the event and its label.
void logNow(const std::string& eventId) { KXUMSAgent::getInstance()->logEvent(eventId, eventId); }

}  // namespace

void VistorInfoCell::registerNib() {
  UINib::registerBuilder(kName, buildVistorInfoCell);
  // registerNib must run before the builder or a selector name is used, because both are looked up
  // by name.
  nameScreenActions("VistorInfoCell", screenAction("userHeadButtonAction:", &VistorInfoCell::userHeadButtonAction),
                    screenAction("loginAction:", &VistorInfoCell::loginAction),
                    screenAction("pibbetAction:", &VistorInfoCell::pibbetAction),
                    screenAction("storeAction:", &VistorInfoCell::storeAction));
}

void VistorInfoCell::showSignInToast() {
  // The toast is centred across the screen at height kToastY.
  KXToast::makeToastAtCenterPosition(kSignInToast,
                                     CGPointMake(UIScreen::mainScreen()->bounds().size.width / 2, kToastY), 0);
}

void VistorInfoCell::openLogin() {
  // Opens the sign-in screen with no arguments and no transition setup.
  KXPageForwardManager::sharedPageForwardManager()->pageForwardTo(kLoginScreen, {}, nullptr);
}

void VistorInfoCell::loginAction(UIControl&) { openLogin(); }

void VistorInfoCell::userHeadButtonAction(UIControl&) {
  showSignInToast();
  openLogin();
}

void VistorInfoCell::pibbetAction(UIControl&) {
  logNow("1121");
  // The address is built from the current site URL on each tap.
  const std::string url = ServerConfig::shared()->siteURL() + "/jst/pibbetIntro";
  // The browser screen and its initialiser are named by string and receive the URL and the page
  // title as arguments.
  KXPageForwardManager::sharedPageForwardManager()->pageForwardTo(
      "WapBrowserViewController", "initWithTargetURL:title:",
      [url](KXPageForwardTransitionConfig& info) { info.args = {url, std::string("Pibbet介绍")}; });
}

void VistorInfoCell::storeAction(UIControl&) {
  logNow("1116");
  // The delayed log captures nothing from the cell, so it still fires after the cell is gone.
  dispatchMainAfter(kLaterEventSeconds, [] { logNow("4913"); });
  auto forward = KXPageForwardManager::sharedPageForwardManager()->pageForwardDelegate();
  // Without a forward delegate the shop is opened with a null navigation controller.
  MyWebCacheManager::shareManager()->gotoShopController(forward ? forward->pageNavigationController() : nullptr);
}

}  // namespace kelvo
