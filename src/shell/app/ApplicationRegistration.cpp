#include "shell/app/ApplicationRegistration.h"

#include "account/AccountRegistration.h"
#include "account/screen/AccountScreensRegistration.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "daily/screen/DailyScreensRegistration.h"
#include "discussion/screen/DiscussionScreensRegistration.h"
#include "messages/MessagesRegistration.h"
#include "messages/screen/MessageScreensRegistration.h"
#include "photosearch/PhotoSearchRegistration.h"
#include "photosearch/ask/AskingScreensRegistration.h"
#include "photosearch/bank/BankScreensRegistration.h"
#include "photosearch/screen/PhotoSearchScreensRegistration.h"
#include "photosearch/search/SearchScreensRegistration.h"
#include "qa/QaRegistration.h"
#include "question/QuestionRegistration.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "settings/SettingsRegistration.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "shell/ShellRegistration.h"
#include "social/screen/SocialScreensRegistration.h"
#include "user/screen/UserScreensRegistration.h"
#include "web/screen/WebScreensRegistration.h"

namespace kelvo {

void registerApplication() {
  registerShell();
  registerAccount();
  registerQa();
  registerMessages();
  registerPhotoSearch();
  registerQuestion();
  registerSettings();
  registerAccountScreens();
  registerDailyScreens();
  registerSettingsScreens();
  registerWebScreens();
  registerPhotoSearchScreens();
  registerSearchScreens();
  registerAskingScreens();
  registerBankScreens();
  registerCommunityScreens();
  registerMessageScreens();
  registerSocialScreens();
  registerQuestionScreens();
  registerDiscussionScreens();
  registerUserScreens();
}

}  // namespace kelvo
