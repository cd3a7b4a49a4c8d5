#include "settings/screen/feedback/FeedbackViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "FeedbackViewController";

}  // namespace

FeedbackViewController::FeedbackViewController() : BaseViewController(kName) {}

void FeedbackViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<FeedbackViewController, BaseViewController>(kName);
}

}  // namespace kelvo
