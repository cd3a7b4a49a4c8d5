#include "user/screen/VerificaitonCodeViewController.h"

#include <utility>

#include "account/config/NumericalManager.h"
#include "account/register/VericificationCodeService.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/InputFormatVerifyUtil.h"
#include "kit/input/KXInputViewKeyboardAdapter.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/KXNaviView.h"
#include "user/screen/MyItemScreenParts.h"

namespace kelvo {
namespace {

constexpr CGFloat kFormNaviHeight = 64;

std::shared_ptr<UILabel> formLabel(CGRect frame, const std::string& text, CGFloat size, UIColor color) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(color);
  label->setText(text);
  return label;
}

NibObjects buildVerificationForm(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 239 / 255.0, 241 / 255.0, 1));
  auto screen = std::dynamic_pointer_cast<VerificaitonCodeViewController>(owner);
  if (!screen) return {view};
  auto form = UIView::create(CGRectMake(0, kFormNaviHeight, width, bounds.size.height - kFormNaviHeight));
  view->addSubview(form);
  screen->mainView = form;
  const UIColor dark = UIColor::colorWithWhite(0.25, 1);
  const UIColor accent = UIColor::colorWithRed(242 / 255.0, 96 / 255.0, 62 / 255.0, 1);
  form->addSubview(formLabel(CGRectMake(20, 24, width - 40, 20), "填写邀请你的同学的Tallet号：", 15, dark));
  form->addSubview(formLabel(CGRectMake(20, 52, 60, 20), "你将获得", 14, dark));
  screen->invitedGetPibbetLabel = formLabel(CGRectMake(80, 52, 50, 20), "", 16, accent);
  screen->invitedGetPibbetLabel->setTextAlignment(NSTextAlignment::Center);
  form->addSubview(screen->invitedGetPibbetLabel);
  form->addSubview(formLabel(CGRectMake(130, 52, 60, 20), "Pibbet，", 14, dark));
  form->addSubview(formLabel(CGRectMake(20, 78, 60, 20), "邀请人得", 14, dark));
  screen->invitorGetPibbetLabel = formLabel(CGRectMake(80, 78, 50, 20), "", 16, accent);
  screen->invitorGetPibbetLabel->setTextAlignment(NSTextAlignment::Center);
  form->addSubview(screen->invitorGetPibbetLabel);
  form->addSubview(formLabel(CGRectMake(130, 78, 60, 20), "Pibbet", 14, dark));

  auto field = UITextField::create(CGRectMake(20, 116, width - 40, 44));
  field->setBackgroundColor(UIColor::whiteColor());
  field->setPlaceholder("请输入邀请码");
  field->setKeyboardType(UIKeyboardType::NumberPad);
  field->setDelegate(screen);
  form->addSubview(field);
  screen->invitationCodeTextView = field;
  auto submit = UIButton::create(CGRectMake(20, 180, width - 40, 44));
  submit->setTitle("提交", UIControlStateNormal);
  submit->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  submit->setBackgroundColor(UIColor::colorWithRed(43 / 255.0, 138 / 255.0, 87 / 255.0, 1));
  submit->layer()->setCornerRadius(4);
  addScreenAction(*submit, screen, &VerificaitonCodeViewController::actionVerification, UIControlEventTouchUpInside);
  form->addSubview(submit);
  form->addSubview(formLabel(CGRectMake(20, 240, width - 40, 20), "每个账号只能填写一次邀请码哦", 12,
                             UIColor::colorWithWhite(0.55, 1)));
  screen->inputAdapter = KXInputViewKeyboardAdapter::create();
  // A tap on the form's blank space folds the keyboard.
  view->addGestureRecognizer(screen->inputAdapter->backgroundRecognizer());
  screen->setView(view);
  return {view};
}

}  // namespace

VerificaitonCodeViewController::VerificaitonCodeViewController(std::string nibName)
    : BaseViewController(std::move(nibName)) {}

VerificaitonCodeViewController::~VerificaitonCodeViewController() {
  if (inputAdapter) inputAdapter->stopAdapter();
  if (loadingView_) loadingView_->dismiss();
}

void VerificaitonCodeViewController::registerClass() {
  UINib::registerBuilder(kName, buildVerificationForm);
  ScreenTable::define<VerificaitonCodeViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("actionVerification:", &VerificaitonCodeViewController::actionVerification));
  if (!UINib::isRegistered("KXNaviView")) KXNaviView::registerNib();
}

void VerificaitonCodeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setSwipingReturnEnabled(true);
  render();
  bindEventsAndHanders();
  inputAdapter->addInputView(invitationCodeTextView);
  inputAdapter->startAdapter();
}

void VerificaitonCodeViewController::render() {
  renderNavi();
  renderUserData();
}

void VerificaitonCodeViewController::renderNavi() {
  naviTitleView = KXNaviView::createWithTitle(kTitle, kBackText);
  if (!naviTitleView) return;
  naviTitleView->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kFormNaviHeight));
  view()->addSubview(naviTitleView);
}

void VerificaitonCodeViewController::renderUserData() {
  auto amounts = NumericalManager::sharedManager();
  invitedGetPibbetLabel->setText(std::to_string(amounts->getNumericalValueWithType(kInvitedRewardKind)));
  invitorGetPibbetLabel->setText(std::to_string(amounts->getNumericalValueWithType(kInvitorRewardKind)));
}

void VerificaitonCodeViewController::bindEventsAndHanders() {
  if (!naviTitleView) return;
  std::weak_ptr<VerificaitonCodeViewController> weak = sharedFromThisAs<VerificaitonCodeViewController>();
  naviTitleView->setHander([weak](std::int64_t event, UIControl&) {
    if (event != KXNaviView::kEventBack) return;
    if (auto me = weak.lock()) me->pageBackAction();
  });
}

void VerificaitonCodeViewController::pageBackAction() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

bool VerificaitonCodeViewController::textFieldShouldReturn(UITextField& field) {
  field.resignFirstResponder();
  return true;
}

void VerificaitonCodeViewController::textFieldDidEndEditing(UITextField& field) { field.resignFirstResponder(); }

std::optional<std::string> VerificaitonCodeViewController::isNiceInput(const std::string& content) {
  if (InputFormatVerifyUtil::isLegalTalletId(content)) return std::nullopt;
  return std::string(kFormatError);
}

void VerificaitonCodeViewController::showError(const std::string& error) {
  KXAlertView::initWithTitle("", error, kAlertButton)->show();
}

std::string VerificaitonCodeViewController::getVerificationContent() const { return invitationCodeTextView->text(); }

void VerificaitonCodeViewController::actionVerification(UIControl&) { goVerification(); }

void VerificaitonCodeViewController::goVerification() {
  const std::string content = getVerificationContent();
  if (auto error = isNiceInput(content)) {
    showError(*error);
    return;
  }
  loadingView_ = KXLoadingView::initWithTitle(kVerifyingTitle);
  loadingView_->show();
  std::weak_ptr<VerificaitonCodeViewController> weak = sharedFromThisAs<VerificaitonCodeViewController>();
  VericificationCodeService::getInstance()->startVerificateInvitationCode(
      content, sharedFromThisAs<VerificaitonCodeViewController>(),
      [weak](const std::shared_ptr<ServiceResultObject>& result) {
        auto me = weak.lock();
        if (!me) return;
        if (auto loading = std::exchange(me->loadingView_, nullptr)) loading->dismiss();
        if (!result || result->code != 0) {
          me->showError(result ? result->detail.value_or("") : std::string());
          return;
        }
        NotificationCenter::defaultCenter()->post(kSuccessNotification);
        me->pageBackAction();
      });
}

}  // namespace kelvo
