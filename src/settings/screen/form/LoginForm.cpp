#include "settings/screen/form/LoginForm.h"

#include <utility>

#include "account/manager/LoginRecords.h"
#include "account/session/UserCenter.h"
#include "foundation/data/DataDigest.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/titles/KXNaviView.h"

namespace kelvo::LoginForm {

// The readable shades: white titles on the green and grey notes on the
// forms' light grey must stand out.
UIColor green() { return ColorStyle::readableGreenColor(); }
UIColor hintGrey() { return UIColor::colorWithRed(110 / 255.0, 110 / 255.0, 112 / 255.0, 1); }

void showErrorAlertView(const std::string& message) {
  KXAlertView::initWithTitle(message, "", kAlertButton, [](std::int64_t) {})->show();
}

std::string resultDetail(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : ServiceResultObject::kNetworkFailureDetail;
}

void showResultAlert(const std::shared_ptr<ServiceResultObject>& result) { showErrorAlertView(resultDetail(result)); }

bool refusesReplacement(const std::string& replacement, bool newlineToo) {
  return replacement == " " || (newlineToo && replacement == "\n");
}

std::string passwordDigest(const std::string& fieldText, const std::optional<std::string>& storedDigest) {
  if (fieldText == kPasswordMarker && storedDigest) return *storedDigest;
  return DataDigest::md5(std::string_view(fieldText));
}

void loginWithDigest(const std::string& account, const std::string& digest, const std::weak_ptr<void>& owner,
                     LoggedIn done) {
  loginWithDigest(account, digest, owner, std::move(done), &showResultAlert);
}

void loginWithDigest(const std::string& account, const std::string& digest, const std::weak_ptr<void>& owner,
                     LoggedIn done, LoginFailed failed) {
  auto loading = KXLoadingView::initWithTitle(kLoggingIn);
  loading->show();
  // The waiting view goes away whether or not the screen still lives; only
  // a living screen hears of the outcome.
  UserCenter::myUserCenter()->login(
      account, digest,
      [loading, owner, done = std::move(done), failed = std::move(failed)](const std::shared_ptr<ServiceResultObject>& result) {
        loading->dismiss();
        if (owner.expired()) return;
        if (result && result->success() && UserCenter::myUserCenter()->isLoggedIn()) {
          if (done) done();
        } else if (failed) {
          failed(result);
        }
      });
}

void loginFromFields(const std::string& accountText, const std::string& passwordText,
                     const std::optional<std::string>& storedDigest, const std::weak_ptr<void>& owner, LoggedIn done) {
  if (accountText.empty()) return showErrorAlertView(kEmptyAccount);
  if (passwordText.empty()) return showErrorAlertView(kEmptyPassword);
  const std::string digest = passwordDigest(passwordText, storedDigest);
  loginWithDigest(accountText, digest, owner, [accountText, digest, done = std::move(done)] {
    LoginRecords::saveLogin(accountText, digest);
    if (done) done();
  });
}

void closeFlow(UIViewController& screen) {
  auto navigation = screen.navigationController();
  if (auto flow = std::dynamic_pointer_cast<LoginNavigationController>(navigation)) {
    flow->dismiss();
  } else if (navigation) {
    navigation->dismissViewControllerAnimated(true);
  }
}

void pushScreen(UIViewController& screen, const std::string& name) {
  auto navigation = screen.navigationController();
  if (!navigation) return;
  if (auto next = ScreenTable::create(name)) navigation->pushViewController(next, true);
}

std::shared_ptr<KXNaviView> makeNavi(const std::string& title) {
  return KXNaviView::createWithTitle(title, "返回");
}

UIColor background() { return UIColor::colorWithWhite(0.96, 1); }

ScreenViews makeScreenViews() {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(bounds);
  view->setBackgroundColor(background());
  auto main = UIView::create(CGRectMake(0, 64, bounds.size.width, bounds.size.height - 64));
  view->addSubview(main);
  return {view, main};
}

std::shared_ptr<UITextField> makeField(CGRect frame, const std::string& placeholder, bool secure) {
  auto field = UITextField::create(frame);
  field->setPlaceholder(placeholder);
  field->setSecureTextEntry(secure);
  field->setBorderStyle(UITextBorderStyle::RoundedRect);
  field->setFont(UIFont::systemFontOfSize(16));
  field->setBackgroundColor(UIColor::whiteColor());
  return field;
}

std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->setBackgroundColor(green());
  button->layer()->setCornerRadius(5);
  return button;
}

std::shared_ptr<UIButton> makeTextButton(CGRect frame, const std::string& title) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(green(), UIControlStateNormal);
  return button;
}

std::shared_ptr<UILabel> makeLabel(CGRect frame, const std::string& text, double fontSize) {
  auto label = UILabel::create(frame);
  label->setText(text);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  return label;
}

}  // namespace kelvo::LoginForm
