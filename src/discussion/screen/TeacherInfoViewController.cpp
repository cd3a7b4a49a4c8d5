#include "discussion/screen/TeacherInfoViewController.h"

#include <utility>

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {

TeacherInfoViewController::TeacherInfoViewController() : BaseViewController(kName) {}

TeacherInfoViewController::~TeacherInfoViewController() = default;

std::shared_ptr<TeacherInfoViewController> TeacherInfoViewController::initWithUserId(std::string userId) {
  auto screen = std::make_shared<TeacherInfoViewController>();
  screen->userId_ = std::move(userId);
  return screen;
}

void TeacherInfoViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<TeacherInfoViewController, BaseViewController>(kName).initializer(
      "initWithUserId:", [](std::string userId) { return initWithUserId(std::move(userId)); });
}

}  // namespace kelvo
