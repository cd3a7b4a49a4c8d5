#include "daily/screen/DailyDetailViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "DailyDetailViewController";

}  // namespace

DailyDetailViewController::DailyDetailViewController() : BaseViewController(kName) {}

DailyDetailViewController::DailyDetailViewController(std::int64_t dailyID) : BaseViewController(kName), dailyID_(dailyID) {}

void DailyDetailViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<DailyDetailViewController, BaseViewController>(kName)
      .property("jumpBack", &DailyDetailViewController::jumpBack, &DailyDetailViewController::setJumpBack)
      .initializer("initWithDailyId:", [](std::int64_t id) { return std::make_shared<DailyDetailViewController>(id); });
}

}  // namespace kelvo
