/*
 * Holds the registration form's notice label and a weak link to the screen showing it.
 * setStyleAndAddRecognizer fills the label with the two-colour text from notice and attaches a tap
 * that runs userAgreementLabelOnTouched. The tap passes through the method hooks under its earlier
 * colon-ended name and then, if the owner screen still exists, pushes the agreement screen by
 * name. registerActions has to run so that the tap's action names are known.
 */
#include "settings/screen/agreement/UserAgreementSetting.h"

#include <string>
#include <utility>

#include "platform/foundation/Text.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIViewController.h"
#include "settings/screen/agreement/UserAgreementViewController.h"
#include "settings/screen/form/LoginForm.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

// Made only here and held in a shared_ptr, because addRecognizer binds the tap through
// sharedFromThisAs. The private constructor keeps callers from making one any other way.
std::shared_ptr<UserAgreementSetting> UserAgreementSetting::create(const std::shared_ptr<UIViewController>& owner,
                                                                   std::shared_ptr<UILabel> agreementLabel) {
  auto setting = std::shared_ptr<UserAgreementSetting>(new UserAgreementSetting());
  setting->owner_ = owner;
  setting->agreementLabel_ = std::move(agreementLabel);
  return setting;
}

// The readable shades of the form's grey and green: the pale ones
// (white 178; 82, 204, 182) fade into the forms' light background.
UIColor UserAgreementSetting::titleGreen() { return LoginForm::green(); }
UIColor UserAgreementSetting::noticeGrey() { return LoginForm::hintGrey(); }

NSAttributedString UserAgreementSetting::notice(const UIColor& titleColor) {
  const std::string text = kNotice;
  NSParagraphStyle paragraph;
  paragraph.alignment = NSTextAlignment::Center;
  paragraph.lineBreakMode = NSLineBreakMode::ByCharWrapping;
  NSTextAttributes whole;
  whole.font = UIFont::systemFontOfSize(12);
  whole.paragraphStyle = paragraph;
  NSAttributedString notice(text, whole);
  // Ranges in UTF-16 units: the grey part ends before the line break.
  const std::size_t breakAt = Text::utf16Length(std::string_view(text).substr(0, text.find('\n')));
  notice.addForegroundColor(noticeGrey(), NSRange{0, breakAt});
  notice.addForegroundColor(titleColor, NSRange{breakAt, notice.length() - breakAt});
  return notice;
}

void UserAgreementSetting::registerActions() {
  nameScreenActions("UserAgreementSetting",
                    screenAction("__userAgreementLabelOnTouched", &UserAgreementSetting::userAgreementLabelOnTouched));
  // The tap's earlier name, with a colon: a rule written with it still
  // hears the tap.
  MethodHooks::declare("UserAgreementSetting", {kEarlierTapName});
}

void UserAgreementSetting::setStyleAndAddRecognizer() {
  setStyle();
  addRecognizer();
}

void UserAgreementSetting::setStyle() {
  // Without a label there is nothing to style; addRecognizer skips in the same way.
  if (!agreementLabel_) return;
  agreementLabel_->setNumberOfLines(0);
  agreementLabel_->setTextAlignment(NSTextAlignment::Center);
  agreementLabel_->setAttributedText(notice(titleGreen()));
}

void UserAgreementSetting::addRecognizer() {
  if (!agreementLabel_) return;
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, sharedFromThisAs<UserAgreementSetting>(), &UserAgreementSetting::userAgreementLabelOnTouched);
  // A label ignores touches by default, so without this the tap recognizer never fires.
  agreementLabel_->setUserInteractionEnabled(true);
  agreementLabel_->addGestureRecognizer(tap);
}

void UserAgreementSetting::userAgreementLabelOnTouched() {
  // The body runs through the method hooks under the colon-ended name, with one argument holding
  // an empty data value.
  MethodHooks::call(
      *this, "UserAgreementSetting", kEarlierTapName,
      [] { return MethodHooks::Arguments{InvocationValue::data(Value())}; },
      [this](Invocation*) {
        // The owner is held weakly; if that screen is already gone, nothing is pushed.
        if (auto screen = owner_.lock()) LoginForm::pushScreen(*screen, UserAgreementViewController::kName);
      });
}

}  // namespace kelvo
