// The teacher answer screen of one question, known by its id. For now its
// interface file shows the title; the question, the teacher's answer and
// the asking come with the teacher answer screens' own work. Made with
// initWithQuestionId: and pushed. Main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UserQuestion;

class TeacherAnswerViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "TeacherAnswerViewController";
  static constexpr const char* kTitle = "老师解答";

  // Made without a question (by plain name) it shows the title alone.
  TeacherAnswerViewController();
  ~TeacherAnswerViewController() override;
  static std::shared_ptr<TeacherAnswerViewController> initWithQuestionId(std::string questionId);
  // The screen of `question` (its id; none for a null question).
  static std::shared_ptr<TeacherAnswerViewController> initFromQuestion(const std::shared_ptr<UserQuestion>& question);
  // Registers the screen ("initWithQuestionId:", "initFromQuestion:") and
  // its interface file.
  static void registerClass();

  const std::string& questionId() const { return questionId_; }

 private:
  std::string questionId_;
};

}  // namespace kelvo
