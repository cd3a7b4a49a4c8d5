#include "platform/sdk/NCWidgetController.h"

#include "platform/sdk/SdkCallLog.h"

namespace kelvo {
namespace {

bool& exists() {
  static bool present = true;
  return present;
}

}  // namespace

bool NCWidgetController::classExists() { return exists(); }
void NCWidgetController::setClassExistsForTesting(bool present) { exists() = present; }

std::shared_ptr<NCWidgetController> NCWidgetController::widgetController() {
  return std::make_shared<NCWidgetController>();
}

void NCWidgetController::setHasContent(bool hasContent, const std::string& bundleIdentifier) {
  SdkCallLog::record(std::string("NCWidgetController setHasContent ") + (hasContent ? "YES " : "NO ") + bundleIdentifier);
}

}  // namespace kelvo
