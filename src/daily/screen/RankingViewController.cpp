#include "daily/screen/RankingViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "RankingViewController";

}  // namespace

RankingViewController::RankingViewController() : BaseViewController(kName) {}

void RankingViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<RankingViewController, BaseViewController>(kName);
}

}  // namespace kelvo
