#include "shell/app/ApplicationRegistration.h"

#include "account/AccountRegistration.h"
#include "account/screen/AccountScreensRegistration.h"
#include "community/model/CommunityArticle.h"
#include "daily/screen/DailyScreensRegistration.h"
#include "discussion/screen/DiscussionScreensRegistration.h"
#include "photosearch/screen/PhotoSearchScreensRegistration.h"
#include "qa/QaRegistration.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "settings/SettingsScreensRegistration.h"
#include "shell/ShellRegistration.h"
#include "user/screen/UserScreensRegistration.h"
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
  registerQuestionScreens();
  registerDiscussionScreens();
  registerUserScreens();
  CommunityArticle::registerClass();
}

}  // namespace kelvo
