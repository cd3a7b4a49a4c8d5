#include "discussion/screen/TeacherAnswerViewController.h"

#include <memory>
#include <utility>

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
      [](std::string questionId) { return initWithQuestionId(std::move(questionId)); });
}

}  // namespace kelvo
