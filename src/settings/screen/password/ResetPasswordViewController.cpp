#include "settings/screen/password/ResetPasswordViewController.h"

#include <algorithm>
#include <utility>

#include "account/manager/LoginRecords.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "account/user/UserService.h"
#include "foundation/data/DataDigest.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/form/LoginForm.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {
namespace {

constexpr const char* kEmptyPassword = "密码不能为空哦";
constexpr const char* kLettersAndDigitsOnly = "密码只能包含数字和字母哦";
constexpr const char* kPasswordLength = "密码长度必须是 6-16 位的";
constexpr const char* kEntriesDiffer = "两次密码输入不一致，请重新输入！";
constexpr const char* kSameAsOld = "新旧密码不能一样哦，请重新输入新密码";

bool lettersAndDigitsOnly(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

std::shared_ptr<UILabel> makeErrorLabel(CGFloat y, CGFloat width) {
  auto label = LoginForm::makeLabel(CGRectMake(20, y, width - 40, 20), "", 13);
  label->setTextColor(UIColor::redColor());
  label->setHidden(true);
  return label;
}

}  // namespace

struct ResetPasswordInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const CGFloat width = bounds.size.width;
    auto view = UIView::create(bounds);
    view->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
    auto bar = UIView::create(CGRectMake(0, 0, width, 64));
    bar->setBackgroundColor(LoginForm::green());
    view->addSubview(bar);
    auto title = LoginForm::makeLabel(CGRectMake(80, 20, width - 160, 44), "", 18);
    title->setTextAlignment(NSTextAlignment::Center);
    title->setTextColor(UIColor::whiteColor());
    bar->addSubview(title);
    auto backButton = UIButton::create(CGRectMake(0, 20, 70, 44));
    bar->addSubview(backButton);
    auto save = UIButton::create(CGRectMake(width - 60, 20, 60, 44));
    save->setTitle(std::string("保存"), UIControlStateNormal);
    save->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    bar->addSubview(save);
    auto content = UIView::create(CGRectMake(0, 64, width, bounds.size.height - 64));
    view->addSubview(content);

    auto reset = UIView::create(content->bounds());
    auto resetNumber = LoginForm::makeLabel(CGRectMake(20, 14, width - 40, 24), "", 15);
    auto old = LoginForm::makeField(CGRectMake(20, 46, width - 40, 44), "当前密码", true);
    auto fresh = LoginForm::makeField(CGRectMake(20, 100, width - 40, 44), "新密码（6-16位字母和数字）", true);
    auto again = LoginForm::makeField(CGRectMake(20, 154, width - 40, 44), "再输入一次新密码", true);
    auto resetError = makeErrorLabel(206, width);
    for (const auto& sub : std::initializer_list<std::shared_ptr<UIView>>{resetNumber, old, fresh, again, resetError}) {
      reset->addSubview(sub);
    }
    auto setting = UIView::create(content->bounds());
    auto settingNumber = LoginForm::makeLabel(CGRectMake(20, 14, width - 40, 24), "", 15);
    auto settingFresh = LoginForm::makeField(CGRectMake(20, 46, width - 40, 44), "新密码（6-16位字母和数字）", true);
    auto settingAgain = LoginForm::makeField(CGRectMake(20, 100, width - 40, 44), "再输入一次新密码", true);
    auto settingError = makeErrorLabel(152, width);
    for (const auto& sub :
         std::initializer_list<std::shared_ptr<UIView>>{settingNumber, settingFresh, settingAgain, settingError}) {
      setting->addSubview(sub);
    }
    std::int64_t tag = ResetPasswordViewController::kFirstPasswordTag;
    for (const auto& field : {old, fresh, again, settingFresh, settingAgain}) field->setTag(tag++);

    auto screen = std::dynamic_pointer_cast<ResetPasswordViewController>(owner);
    if (!screen) return {view};
    screen->setView(view);
    screen->titleText_ = title;
    screen->contentView_ = content;
    screen->buttonSave_ = save;
    screen->buttonBack_ = backButton;
    screen->viewReset_ = reset;
    screen->labelReset_ = resetNumber;
    screen->inputOldPwTextFieldReset_ = old;
    screen->inputPwTextFieldReset_ = fresh;
    screen->inputAgainPwTextFieldReset_ = again;
    screen->labelErrorReset_ = resetError;
    screen->viewSetting_ = setting;
    screen->labelSetting_ = settingNumber;
    screen->inputPwTextFieldSetting_ = settingFresh;
    screen->inputAgainPwTextFieldSetting_ = settingAgain;
    screen->labelErrorSetting_ = settingError;
    using Screen = ResetPasswordViewController;
    for (const auto& field : {old, fresh, again, settingFresh, settingAgain}) field->setDelegate(screen);
    addScreenAction(*old, screen, &Screen::textFieldOldPwPressReturn, UIControlEventEditingDidEndOnExit);
    addScreenAction(*fresh, screen, &Screen::textFieldPwPressReturn, UIControlEventEditingDidEndOnExit);
    addScreenAction(*settingFresh, screen, &Screen::textFieldPwPressReturn, UIControlEventEditingDidEndOnExit);
    addScreenAction(*again, screen, &Screen::textFieldPwAgainPressReturn, UIControlEventEditingDidEndOnExit);
    addScreenAction(*settingAgain, screen, &Screen::textFieldPwAgainPressReturn, UIControlEventEditingDidEndOnExit);
    addScreenAction(*save, screen, &Screen::handleSave, UIControlEventTouchUpInside);
    addScreenAction(*backButton, screen, &Screen::back, UIControlEventTouchUpInside);
    return {view};
  }
};

ResetPasswordViewController::ResetPasswordViewController() : BaseViewController(kName) {}

ResetPasswordViewController::~ResetPasswordViewController() = default;

void ResetPasswordViewController::registerClass() {
  UINib::registerBuilder(kName, &ResetPasswordInterfaceBuilder::build);
  ScreenTable::define<ResetPasswordViewController, BaseViewController>(kName);
  nameScreenActions(
      "ResetPasswordViewController", screenAction("handleTap:", &ResetPasswordViewController::handleTap),
      screenAction("textFieldOldPwPressReturn:", &ResetPasswordViewController::textFieldOldPwPressReturn),
      screenAction("textFieldPwPressReturn:", &ResetPasswordViewController::textFieldPwPressReturn),
      screenAction("textFieldPwAgainPressReturn:", &ResetPasswordViewController::textFieldPwAgainPressReturn),
      screenAction("handleSave:", &ResetPasswordViewController::handleSave),
      screenAction("back:", &ResetPasswordViewController::back));
}

void ResetPasswordViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const auto user = UserCenter::myUserCenter()->myUser();
  talletId_ = user ? user->talletId : std::string();
  const std::optional<std::string> quickDigest = LoginRecords::quickDigest();
  // Set mode needs the stored quick digest as the old password; when the
  // flags outlived the quick record there is none, and the user types the
  // old password as in change mode.
  isSetting_ = UserDefaultHandler::getAutoLoginFlag() && !UserDefaultHandler::getDidResetedPw() && quickDigest;
  const std::string number = "Tallet号: " + talletId_;
  if (isSetting_) {
    titleText_->setText("设置密码");
    labelErrorSetting_->setHidden(true);
    contentView_->addSubview(viewSetting_);
    labelSetting_->setText(number);
    oldPw_ = *quickDigest;
  } else {
    titleText_->setText("修改密码");
    labelErrorReset_->setHidden(true);
    contentView_->addSubview(viewReset_);
    labelReset_->setText(number);
    oldPw_.clear();
  }
  psdNew_.clear();
  psdNewAgain_.clear();
  errorStr_.clear();
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack_, *this);
  UserService::getInstance()->resetPasswordDelegate =
      std::static_pointer_cast<ResetPasswordDelegate>(sharedFromThisAs<ResetPasswordViewController>());
  tapGesture_ = KeyboardFoldTap::create({view()}, sharedFromThisAs<ResetPasswordViewController>(),
                                        &ResetPasswordViewController::handleTap);
  tapGesture_->startObserving();
}

bool ResetPasswordViewController::textField(UITextField& field, NSRange, const std::string& replacement) {
  if (LoginForm::refusesReplacement(replacement, true)) return false;
  if (field.tag() >= kFirstPasswordTag && field.tag() <= kLastPasswordTag && !replacement.empty() &&
      Text::utf16Length(field.text()) >= kMaxPasswordLength) {
    return false;
  }
  return true;
}

bool ResetPasswordViewController::isLegalPassword(const std::string& password) {
  if (password.empty()) {
    errorStr_ = kEmptyPassword;
    return false;
  }
  if (!lettersAndDigitsOnly(password)) {
    errorStr_ = kLettersAndDigitsOnly;
    return false;
  }
  if (password.size() < 6 || password.size() > 16) {
    errorStr_ = kPasswordLength;
    return false;
  }
  return true;
}

bool ResetPasswordViewController::isHaveTheSameValue(const std::string& value, const std::string& other) {
  if (value != other) {
    errorStr_ = kEntriesDiffer;
    return false;
  }
  if (value == oldPw_) {
    errorStr_ = kSameAsOld;
    return false;
  }
  return true;
}

bool ResetPasswordViewController::isLegalInput() {
  if (!isSetting_ && !isLegalPassword(oldPw_)) return false;
  if (!isLegalPassword(psdNew_) || !isLegalPassword(psdNewAgain_)) return false;
  return isHaveTheSameValue(psdNew_, psdNewAgain_);
}

std::shared_ptr<UILabel> ResetPasswordViewController::currentErrorLabel() const {
  return isSetting_ ? labelErrorSetting_ : labelErrorReset_;
}

void ResetPasswordViewController::showErrorMessage() {
  auto label = currentErrorLabel();
  label->setText(errorStr_);
  label->setHidden(false);
}

void ResetPasswordViewController::handleSave(UIControl&) {
  dismissKeyboard();
  if (isSetting_) {
    psdNew_ = inputPwTextFieldSetting_->text();
    psdNewAgain_ = inputAgainPwTextFieldSetting_->text();
  } else {
    oldPw_ = inputOldPwTextFieldReset_->text();
    psdNew_ = inputPwTextFieldReset_->text();
    psdNewAgain_ = inputAgainPwTextFieldReset_->text();
  }
  auto service = UserService::getInstance();
  service->cancelResetPassword();
  if (!isLegalInput()) return showErrorMessage();
  labelErrorSetting_->setHidden(true);
  labelErrorReset_->setHidden(true);
  if (loadingView_) loadingView_->dismiss();
  loadingView_ = KXLoadingView::create();
  loadingView_->show();
  service->resetPasswordDelegate =
      std::static_pointer_cast<ResetPasswordDelegate>(sharedFromThisAs<ResetPasswordViewController>());
  // In set mode the old password is the stored digest already.
  const std::string oldDigest = isSetting_ ? oldPw_ : DataDigest::md5(std::string_view(oldPw_));
  service->startResetPassword(talletId_, oldDigest, DataDigest::md5(std::string_view(psdNew_)));
}

void ResetPasswordViewController::didResetPasswordSuccess(const std::string& talletId, const std::string& newDigest) {
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  LoginRecords::saveChangedPassword(talletId, newDigest, isSetting_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
  KXToast::dismissAllToast();
}

void ResetPasswordViewController::didResetPasswordFail(const UserServiceResult& result, const std::string&) {
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  errorStr_ = LoginForm::resultDetail(result);
  showErrorMessage();
}

void ResetPasswordViewController::back(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ResetPasswordViewController::textFieldOldPwPressReturn(UIControl& sender) {
  static_cast<UITextField&>(sender).resignFirstResponder();
  inputPwTextFieldReset_->becomeFirstResponder();
}

void ResetPasswordViewController::textFieldPwPressReturn(UIControl& sender) {
  static_cast<UITextField&>(sender).resignFirstResponder();
  (isSetting_ ? inputAgainPwTextFieldSetting_ : inputAgainPwTextFieldReset_)->becomeFirstResponder();
}

void ResetPasswordViewController::textFieldPwAgainPressReturn(UIControl& sender) {
  static_cast<UITextField&>(sender).resignFirstResponder();
  buttonSave_->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

void ResetPasswordViewController::handleTap() { dismissKeyboard(); }

void ResetPasswordViewController::dismissKeyboard() {
  for (const auto& field : {inputOldPwTextFieldReset_, inputPwTextFieldReset_, inputAgainPwTextFieldReset_,
                            inputPwTextFieldSetting_, inputAgainPwTextFieldSetting_}) {
    field->resignFirstResponder();
  }
}

}  // namespace kelvo
