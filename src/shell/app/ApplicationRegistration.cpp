#include "shell/app/ApplicationRegistration.h"

#include "account/AccountRegistration.h"
#include "account/screen/AccountScreensRegistration.h"
#include "community/model/CommunityArticle.h"
#include "daily/screen/DailyScreensRegistration.h"
#include "photosearch/screen/PhotoSearchScreensRegistration.h"
#include "qa/QaRegistration.h"
#include "settings/SettingsScreensRegistration.h"
#include "shell/ShellRegistration.h"
#include "web/screen/WebScreensRegistration.h"

namespace kelvo {

void registerApplication() {
  registerShell();
  registerAccount();
  registerQa();
  registerAccountScreens();
  registerDailyScreens();
  registerSettingsScreens();
  registerWebScreens();
  registerPhotoSearchScreens();
  CommunityArticle::registerClass();
}

}  // namespace kelvo
