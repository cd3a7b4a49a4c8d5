#include "settings/screen/share/QRcodeShareViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "QRcodeShareViewController";

}  // namespace

QRcodeShareViewController::QRcodeShareViewController() : BaseViewController(kName) {}

void QRcodeShareViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<QRcodeShareViewController, BaseViewController>(kName);
}

}  // namespace kelvo
