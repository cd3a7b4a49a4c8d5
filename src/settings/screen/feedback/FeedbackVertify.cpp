/*
 * Checks the feedback form's optional account number and phone, in that order, and shows an alert
 * for the first bad one.
 */
#include "settings/screen/feedback/FeedbackVertify.h"

#include "foundation/util/InputFormatVerifyUtil.h"
#include "kit/modal/KXAlertView.h"
#include "platform/uikit/UITextField.h"

namespace kelvo {

// An empty account skips its check. Example: account "12" with a bad phone gives kBadTallet,
// because the account is checked first.
int FeedbackVertify::isLegalInput(const std::string& tallet, const std::string& phone) {
  if (!tallet.empty() && !InputFormatVerifyUtil::isLegalTalletId(tallet)) return kBadTallet;
  if (phone.empty()) return kLegal;
  if (!InputFormatVerifyUtil::isLegalPhoneNumber(phone)) return kBadPhone;
  return kLegal;
}

int FeedbackVertify::isLegalInput() const {
  // A field that was never set is checked as empty text, which passes.
  return isLegalInput(talletTextField ? talletTextField->text() : "", phoneTextField ? phoneTextField->text() : "");
}

bool FeedbackVertify::vertifyAll() const {
  switch (isLegalInput()) {
    case kBadPhone:
      showErrorAlertView(kBadPhoneTitle);
      return false;
    case kBadTallet:
      showErrorAlertView(kBadTalletTitle);
      return false;
    default:
      return true;
  }
}

void FeedbackVertify::showErrorAlertView(const std::string& title) {
  KXAlertView::initWithTitle(title, "", "好的")->show();
}

}  // namespace kelvo
