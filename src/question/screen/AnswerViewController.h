// The answer screen of one question. For now its interface file shows the
// title and, when the question has one, the question's picture; the answers
// and the composer come with the answer screens' own work. Showing the
// picture tells the question hall ("SetImageShow" with "ShowQuestionId"), so
// that the hall's row shows it from then on whatever the image mode. Opened
// from the similar-question page, it offers its own ask-anyway button,
// which fires that page's button and pops this screen, so that posting
// goes on there. Made with initWithQuestion: and pushed. Main thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXImageView;
class UIButton;
class UserQuestion;

class AnswerViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "AnswerViewController";
  static constexpr const char* kTitle = "问题详情";
  static constexpr const char* kSetImageShowNotification = "SetImageShow";
  static constexpr const char* kShowQuestionIdKey = "ShowQuestionId";

  static constexpr const char* kAskOtherTitle = "没有我要的，继续提问";

  // initWithQuestion: and initWithQuestion:newQuestion: (true for a
  // question the pupil has just posted).
  explicit AnswerViewController(std::shared_ptr<UserQuestion> question, bool newQuestion = false);
  ~AnswerViewController() override;
  // Registers the screen ("initWithQuestion:", "initWithQuestion:newQuestion:",
  // "initWithQuestion:askOtherButton:" with the similar-question page's
  // ask-anyway button) and its interface file.
  static void registerClass();

  void viewDidLoad() override;

  const std::shared_ptr<UserQuestion>& question() const { return question_; }
  bool isNewQuestion() const { return newQuestion_; }
  // The question's picture; null when the question has none.
  const std::shared_ptr<KXImageView>& imageQuestion() const { return imageQuestion_; }
  // The page's ask-anyway button this screen's own one fires (not
  // retained); none when not opened from the similar-question page.
  void setAskOtherButton(const std::shared_ptr<UIButton>& button) { askOtherButton_ = button; }
  // This screen's ask-anyway button; null when it has none.
  const std::shared_ptr<UIButton>& buttonAskOther() const { return buttonAskOther_; }

 private:
  void askOther();

  std::shared_ptr<UserQuestion> question_;
  bool newQuestion_ = false;
  std::shared_ptr<KXImageView> imageQuestion_;
  std::weak_ptr<UIButton> askOtherButton_;
  std::shared_ptr<UIButton> buttonAskOther_;
};

}  // namespace kelvo
