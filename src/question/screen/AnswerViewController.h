// The answer screen of one question. For now its interface file shows the
// title and, when the question has one, the question's picture; the answers
// and the composer come with the answer screens' own work. Showing the
// picture tells the question hall ("SetImageShow" with "ShowQuestionId"), so
// that the hall's row shows it from then on whatever the image mode. Made
// with initWithQuestion: and pushed. Main thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXImageView;
class UserQuestion;

class AnswerViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "AnswerViewController";
  static constexpr const char* kTitle = "问题详情";
  static constexpr const char* kSetImageShowNotification = "SetImageShow";
  static constexpr const char* kShowQuestionIdKey = "ShowQuestionId";

  // initWithQuestion: and initWithQuestion:newQuestion: (true for a
  // question the pupil has just posted).
  explicit AnswerViewController(std::shared_ptr<UserQuestion> question, bool newQuestion = false);
  ~AnswerViewController() override;
  // Registers the screen ("initWithQuestion:", "initWithQuestion:newQuestion:")
  // and its interface file.
  static void registerClass();

  void viewDidLoad() override;

  const std::shared_ptr<UserQuestion>& question() const { return question_; }
  bool isNewQuestion() const { return newQuestion_; }
  // The question's picture; null when the question has none.
  const std::shared_ptr<KXImageView>& imageQuestion() const { return imageQuestion_; }

 private:
  std::shared_ptr<UserQuestion> question_;
  bool newQuestion_ = false;
  std::shared_ptr<KXImageView> imageQuestion_;
};

}  // namespace kelvo
