#include "settings/screen/help/HelpViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "HelpViewController";

}  // namespace

HelpViewController::HelpViewController() : BaseViewController(kName) {}

void HelpViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<HelpViewController, BaseViewController>(kName);
}

}  // namespace kelvo
