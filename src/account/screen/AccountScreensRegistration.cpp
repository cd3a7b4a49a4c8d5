#include "account/screen/AccountScreensRegistration.h"

#include <memory>
#include <string>
#include <vector>

#include "account/app/AppVersion.h"
#include "account/manager/KXVersionManager.h"
#include "kit/modal/KXUpdateAlertView.h"
#include "kit/modal/KXUpdateAlertViewDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// Hands the dialog's close to the version manager.
class VersionAlertDelegate : public KXUpdateAlertViewDelegate {
 public:
  void updateAlertView(const std::shared_ptr<KXUpdateAlertView>& /*alertView*/, std::int64_t index) override {
    KXVersionManager::sharedManager()->updateAlertView(index);
  }
};

std::vector<std::string> featureLines(const Value& features) {
  std::vector<std::string> lines;
  if (!features.is_array()) return lines;
  for (const Value& line : features) {
    if (line.is_string()) lines.push_back(line.get<std::string>());
  }
  return lines;
}

void showUpdateAlert(const AppVersion& version) {
  // The dialog holds its delegate weakly; this one lives as long as the process.
  static const auto delegate = std::make_shared<VersionAlertDelegate>();
  auto alert = KXUpdateAlertView::create(UIScreen::mainScreen()->bounds());
  alert->setUpdateAlertViewDelegate(delegate);
  alert->setIsForce(version.isForceUpdate);
  alert->setFeatures(featureLines(version.features));
  alert->setTargetURL(version.downloadURL);
  alert->show();
}

}  // namespace

void registerAccountScreens() { KXVersionManager::setUpdateAlertPresenter(&showUpdateAlert); }

}  // namespace kelvo
