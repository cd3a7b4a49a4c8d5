// Sends a free text to the service's operators; a logged-out user may add an
// account number and a phone so that they can answer. The text view shows a
// grey placeholder until edited (tag 2224 then, 2223 with the user's text)
// and takes at most 1000 characters. After a sent feedback a confirmation
// covers the screen; closing it pops the screen. A request still running
// when the screen goes is stopped. Made from its interface file
// "FeedbackViewController" and pushed. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class FeedbackVertify;
class KXInputViewKeyboardAdapter;
class KXLoadingView;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

class FeedbackViewController : public BaseViewController, public UITextViewDelegate, public UITextFieldDelegate {
 public:
  static constexpr const char* kName = "FeedbackViewController";
  static constexpr const char* kTitle = "意见反馈";
  static constexpr std::int64_t kPlaceholderTag = 2224;
  static constexpr std::int64_t kTextTag = 2223;
  static constexpr std::size_t kMaxLength = 1000;
  static constexpr const char* kPlaceholder = "请输入您要反馈的内容。";
  static constexpr const char* kSendingTitle = "提交反馈中...";
  static constexpr double kFadeSeconds = 0.2;

  FeedbackViewController();
  ~FeedbackViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void toCommit(UIControl& sender);
  void toHelp(UIControl& sender);
  void successCallback(UIControl& sender);
  void handleBack(UIControl& sender);

  void textViewDidBeginEditing(UITextView& view) override;
  void textViewDidEndEditing(UITextView& view) override;
  bool textView(UITextView& view, NSRange range, const std::string& text) override;
  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;

  void prepareTextView();
  void resetTextView();

  const std::shared_ptr<UITextView>& feedbackTextView() const { return feedbackTextView_; }
  const std::shared_ptr<UIView>& extraView() const { return extraView_; }
  const std::shared_ptr<UITextField>& talletTextField() const { return talletTextField_; }
  const std::shared_ptr<UITextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<UIButton>& questionButton() const { return questionButton_; }
  const std::shared_ptr<UIButton>& commitBtn() const { return commitBtn_; }
  const std::shared_ptr<UIView>& commitSuccessWindow() const { return commitSuccessWindow_; }
  const std::shared_ptr<UIButton>& successButton() const { return successButton_; }

 private:
  friend struct FeedbackInterfaceBuilder;
  void feedbackSuccess();
  void stopRequest();

  std::shared_ptr<UITextView> feedbackTextView_;
  std::shared_ptr<UIView> extraView_;
  std::shared_ptr<UITextField> talletTextField_;
  std::shared_ptr<UITextField> phoneTextField_;
  std::shared_ptr<UIButton> questionButton_;
  std::shared_ptr<UIButton> commitBtn_;
  std::shared_ptr<UIButton> backBtn_;
  std::shared_ptr<UIImageView> imageViewBackground_;
  std::shared_ptr<UILabel> labelTips_;
  std::shared_ptr<UIView> commitSuccessWindow_;
  std::shared_ptr<UIButton> successButton_;
  std::shared_ptr<KXInputViewKeyboardAdapter> inputViewKeyboardAdapter_;
  std::shared_ptr<FeedbackVertify> feedbackVertify_;
  std::shared_ptr<KXLoadingView> loading_;
  // When the feedback was sent, in whole seconds of server time.
  std::int64_t submitTime_ = 0;
  bool appeared_ = false;
};

}  // namespace kelvo
