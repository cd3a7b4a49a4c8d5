#include "user/screen/MyItemsViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "MyItemsViewController";

}  // namespace

MyItemsViewController::MyItemsViewController() : BaseViewController(kName) {}

void MyItemsViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<MyItemsViewController, BaseViewController>(kName);
}

}  // namespace kelvo
