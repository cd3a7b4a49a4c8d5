#include "community/screen/CommunityViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "CommunityViewController";

}  // namespace

CommunityViewController::CommunityViewController() : BaseViewController(kName) {}

void CommunityViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<CommunityViewController, BaseViewController>(kName);
}

}  // namespace kelvo
