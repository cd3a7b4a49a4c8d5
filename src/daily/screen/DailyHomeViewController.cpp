#include "daily/screen/DailyHomeViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "DailyHomeViewController";

}  // namespace

DailyHomeViewController::DailyHomeViewController() : BaseViewController(kName) {}

void DailyHomeViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<DailyHomeViewController, BaseViewController>(kName);
}

}  // namespace kelvo
