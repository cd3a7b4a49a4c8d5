#include "daily/screen/MasterRoadViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "MasterRoadViewController";

}  // namespace

MasterRoadViewController::MasterRoadViewController() : BaseViewController(kName) {}

void MasterRoadViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<MasterRoadViewController, BaseViewController>(kName);
}

}  // namespace kelvo
