#include "discussion/screen/TeacherAnswerViewController.h"

#include <memory>
#include <utility>

#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {

TeacherAnswerViewController::TeacherAnswerViewController() : BaseViewController(kName) {}

std::shared_ptr<TeacherAnswerViewController> TeacherAnswerViewController::initWithQuestionId(std::string questionId) {
  auto screen = std::make_shared<TeacherAnswerViewController>();
  screen->questionId_ = std::move(questionId);
  return screen;
}

TeacherAnswerViewController::~TeacherAnswerViewController() = default;

void TeacherAnswerViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<TeacherAnswerViewController, BaseViewController>(kName).initializer(
      "initWithQuestionId:",
      [](std::string questionId) { return initWithQuestionId(std::move(questionId)); })
      .initializer("initFromQuestion:", [](std::shared_ptr<KVCObject> question) {
        return initFromQuestion(std::dynamic_pointer_cast<UserQuestion>(question));
      });
}

std::shared_ptr<TeacherAnswerViewController> TeacherAnswerViewController::initFromQuestion(
    const std::shared_ptr<UserQuestion>& question) {
  return initWithQuestionId(question ? question->questionId.value_or("") : std::string());
}

}  // namespace kelvo
