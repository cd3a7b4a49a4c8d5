#include "shell/app/ApplicationRegistration.h"

#include "account/AccountRegistration.h"
#include "account/screen/AccountScreensRegistration.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "daily/screen/DailyScreensRegistration.h"
#include "daily/screen/PracticeViewController.h"
#include "discussion/screen/DiscussionScreensRegistration.h"
#include "messages/MessagesRegistration.h"
#include "messages/screen/MessageScreensRegistration.h"
#include "photosearch/PhotoSearchRegistration.h"
#include "photosearch/ask/AskingScreensRegistration.h"
#include "photosearch/bank/BankScreensRegistration.h"
#include "photosearch/propose/ProposeRegistration.h"
#include "photosearch/screen/PhotoSearchScreensRegistration.h"
#include "photosearch/search/SearchScreensRegistration.h"
#include "platform/foundation/ClassRegistry.h"
#include "qa/QaRegistration.h"
#include "question/QuestionRegistration.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "settings/SettingsRegistration.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "shell/ShellRegistration.h"
#include "shell/hall/MainContainerViewController.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"
#include "social/screen/SocialScreensRegistration.h"
#include "user/screen/UserScreensRegistration.h"
#include "web/screen/WebScreensRegistration.h"

namespace kelvo {
namespace {

// The practice screen's bottom button: the question list filtered by the
// practice grade, back on the first tab.
void showQuestionListOfGrade(std::int64_t grade) {
  auto manager = QKControllerManager::sharedManager();
  if (auto tabs = manager->rootTabBarController(); tabs && !tabs->viewControllers().empty()) {
    if (auto list = std::dynamic_pointer_cast<MainContainerViewController>(tabs->viewControllers().front())) {
      list->selectedSubject(grade);
    }
  }
  manager->backRootViewWithPage(0, true);
}

}  // namespace

void registerApplication() {
  registerShell();
  registerAccount();
  registerQa();
  registerMessages();
  registerPhotoSearch();
  registerQuestion();
  registerSettings();
  registerAccountScreens();
  PracticeViewController::setQuestionListAction(showQuestionListOfGrade);
  // Registered now: the search input the analytics rules hook at the
  // launch, and the screens whose registration sets hooks others call (the
  // search results' research, the share hub's presenter). The other screens
  // (the user's pages among them: the home screen makes its tabs' screens
  // itself and looks none up) register at the first lookup that misses: the
  // launch does not wait for them.
  registerPhotoSearchScreens();
  registerSearchScreens();
  registerSocialScreens();
  for (auto unit : {registerUserScreens, registerDailyScreens, registerSettingsScreens, registerWebScreens,
                    registerAskingScreens, registerPropose, registerBankScreens, registerCommunityScreens,
                    registerMessageScreens, registerQuestionScreens, registerDiscussionScreens}) {
    ClassRegistry::registerLater(unit);
  }
}

}  // namespace kelvo
