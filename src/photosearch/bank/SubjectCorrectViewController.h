// The error report of a bank question: the pupil describes the error (up to
// 500 characters) and sends it; a blank report is refused on the spot. The
// server's word shows as a long toast; a success closes the screen. Opened
// by name with the input argument "key_system_question_id"; built from its
// interface file "SubjectCorrectViewController"; pushed; main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXLoadingView;
class PlaceholderTextView;
class UIButton;
class UIControl;
class UIImageView;

class SubjectCorrectViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "SubjectCorrectViewController";
  static constexpr const char* kQuestionIdArgumentKey = "key_system_question_id";
  static constexpr const char* kPlaceholder = "发现错误？赶紧告诉我们吧！";
  static constexpr const char* kBlankAlert = "你又调皮了, 不要只输入空格和换行哟~";
  static constexpr const char* kWaitTitle = "请稍候";
  static constexpr std::int64_t kInputLimit = 500;

  SubjectCorrectViewController();
  // initWithSystemQuestionId:.
  static std::shared_ptr<SubjectCorrectViewController> initWithSystemQuestionId(std::string systemQuestionId);
  ~SubjectCorrectViewController() override;
  static void registerClass();

  const std::string& systemQuestionId() const { return systemQuestionId_; }
  void setSystemQuestionId(std::string id) { systemQuestionId_ = std::move(id); }

  void clickedButtonSubmit(UIControl& sender);
  void clickedButtonBack(UIControl& sender);
  void tapedBackground();

  void viewDidLoad() override;

  struct Outlets {
    std::shared_ptr<PlaceholderTextView> textView;
    std::shared_ptr<UIImageView> imageViewTextViewBackground;
    std::shared_ptr<UIButton> buttonSubmit;
    std::shared_ptr<UIButton> buttonBack;
  };
  const Outlets& outlets() const { return outlets_; }
  void setOutlets(Outlets outlets) { outlets_ = std::move(outlets); }

 private:
  std::string systemQuestionId_;
  Outlets outlets_;
  std::shared_ptr<KXLoadingView> loadingView_;
};

}  // namespace kelvo
