#include "social/screen/AddressBookViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "AddressBookViewController";

}  // namespace

AddressBookViewController::AddressBookViewController() : BaseViewController(kName) {}

void AddressBookViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<AddressBookViewController, BaseViewController>(kName);
}

}  // namespace kelvo
