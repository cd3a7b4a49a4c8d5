#include "daily/screen/PracticeViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "PracticeViewController";

}  // namespace

PracticeViewController::PracticeViewController() : BaseViewController(kName) {}

void PracticeViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<PracticeViewController, BaseViewController>(kName);
}

}  // namespace kelvo
