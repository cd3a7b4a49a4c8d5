// The two-line notice under the registration forms that registering means
// accepting the user agreement, and the tap on it that opens the agreement.
// The form screen makes one when its view loads, with itself as owner (not
// retained) and its notice label (retained), and calls
// setStyleAndAddRecognizer. Main thread.
#pragma once

#include <memory>

#include "platform/foundation/KVCObject.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class UIGestureRecognizer;
class UILabel;
class UIViewController;

class UserAgreementSetting : public KVCObject {
 public:
  static constexpr const char* kNotice = "注册Kelvo即表示你同意\n《Kelvo用户服务及Kelvo软件使用协议》";

  static std::shared_ptr<UserAgreementSetting> create(const std::shared_ptr<UIViewController>& owner,
                                                      std::shared_ptr<UILabel> agreementLabel);
  // Names the tap on the notice for the method hooks ("UserAgreementSetting").
  static void registerActions();

  // The notice in the 12-point system font, centred, wrapped by character:
  // the first line in the notice grey, the line break and the agreement's
  // title in `titleColor`.
  static NSAttributedString notice(const UIColor& titleColor);
  // The notice's grey and the pages' green for the title, in the shades
  // that read on the forms' light background.
  static UIColor noticeGrey();
  static UIColor titleGreen();

  // Styles the label with the green notice and lets a tap on it push a new
  // agreement screen on the owner's navigation controller.
  void setStyleAndAddRecognizer();

  std::shared_ptr<UIViewController> owner() const { return owner_.lock(); }
  const std::shared_ptr<UILabel>& agreementLabel() const { return agreementLabel_; }

 private:
  UserAgreementSetting() = default;
  void setStyle();
  void addRecognizer();
  // The tap on the notice: pushes the agreement screen.
  void userAgreementLabelOnTouched();
  static constexpr const char* kEarlierTapName = "__userAgreementLabelOnTouched:";

  std::weak_ptr<UIViewController> owner_;
  std::shared_ptr<UILabel> agreementLabel_;
};

}  // namespace kelvo
