// The form where the asker of a teacher question says why the teacher's
// answer did not satisfy: a reason of at most 1000 GB18030 bytes, sent as
// a dissatisfied appraisal ("2"). On success it closes and posts
// "notify_appraise_success" with the reason and "刚刚", which the teacher
// answer screen turns into the asker's last reply. Made from its interface
// file "VipAppraiseViewController", given `userAnswer` and pushed by the
// teacher answer screen. Leaving it stops its own request, so no result
// reaches a form that is gone. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UITextView.h"
#include "qa/legacy/AnswerServiceDelegates.h"
#include "shell/base/BaseViewController.h"
#include "user/view/LoadingView.h"

namespace kelvo {

struct Notification;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UITapGestureRecognizer;
class UserAnswer;

class VipAppraiseViewController : public BaseViewController,
                                  public AppraiseAnswerDelegate,
                                  public UITextViewDelegate,
                                  public LoadingViewDelegate {
 public:
  static constexpr const char* kName = "VipAppraiseViewController";
  static constexpr const char* kTitle = "评价老师";
  static constexpr const char* kPlaceholder = "请输入不满意的原因，Kelvo老师会认真改进哦";
  static constexpr const char* kTooLong = "评价不能超过1000个字符哦";
  static constexpr std::size_t kMaxBytes = 1000;
  static constexpr const char* kDissatisfied = "2";
  // NOTIFICATION_DID_APPRAISE_SUCCESS and its user-info keys.
  static constexpr const char* kAppraiseSuccessNotification = "notify_appraise_success";
  static constexpr const char* kAppraiseContentKey = "notify_appraise_content";
  static constexpr const char* kAppraiseTimeKey = "notify_appraise_time";
  static constexpr const char* kJustNow = "刚刚";
  // The text view's tag: the placeholder shows, or the user writes.
  static constexpr std::int64_t kTagPlaceholder = 1;
  static constexpr std::int64_t kTagWriting = 2;

  VipAppraiseViewController();
  ~VipAppraiseViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  const std::shared_ptr<UserAnswer>& userAnswer() const { return userAnswer_; }
  void setUserAnswer(std::shared_ptr<UserAnswer> answer) { userAnswer_ = std::move(answer); }
  const std::string& errorStr() const { return errorStr_; }
  const std::shared_ptr<LoadingView>& loadingView() const { return loadingView_; }

  // The reason as it would be sent now: no spaces or line breaks, "" while
  // the placeholder shows.
  std::string reason() const;
  void submitReason(UIControl& sender);
  void handleTap(UIGestureRecognizer& gesture);
  void onButtonBack(UIControl& sender);

  // AppraiseAnswerDelegate.
  void didAppraiseAnswerSuccess(const std::shared_ptr<UserAnswer>& answer,
                                const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                                const std::optional<std::string>& content) override;
  void didAppraiseAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                             const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                             const std::optional<std::string>& content) override;
  // UITextViewDelegate.
  void textViewDidBeginEditing(UITextView& view) override;
  void textViewDidEndEditing(UITextView& view) override;

  // Outlets.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UIButton> buttonSubmit;
  std::shared_ptr<UITextView> myTextView;
  std::shared_ptr<UITapGestureRecognizer> tapGesture;

 private:
  friend struct VipAppraiseInterfaceBuilder;
  void showPlaceholder();
  void keyboardDidShow(const Notification& notification);
  void keyboardWillHide(const Notification& notification);
  void stopAppraising();

  std::shared_ptr<UserAnswer> userAnswer_;
  std::shared_ptr<LoadingView> loadingView_;
  std::string errorStr_;
};

}  // namespace kelvo
