#include "settings/screen/recommend/RecommandViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "RecommandViewController";

}  // namespace

RecommandViewController::RecommandViewController() : BaseViewController(kName) {}

void RecommandViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<RecommandViewController, BaseViewController>(kName);
}

}  // namespace kelvo
