#include "HostStartup.h"

#include <memory>

#include "account/AccountRegistration.h"
#include "account/common/CommonService.h"
#include "account/common/GetServerTimeDelegate.h"
#include "account/common/ServerTime.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/manager/KXVersionManager.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/log/ConsoleLoggerObserver.h"
#include "foundation/log/LogUtil.h"
#include "foundation/log/LoggerManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/RunLoop.h"
#include "qa/QaRegistration.h"
#include "qa/subject/SubjectManager.h"
#include "shell/ShellRegistration.h"
#include "user/UserAreaRegistration.h"

namespace kelvo::host {
namespace {

// Hands the server's clock to the helpers that keep the server time
// difference, as the application delegate does.
class ServerTimeReceiver : public GetServerTimeDelegate {
 public:
  void didGetServerTimeSuccess(const std::shared_ptr<ServerTime>& serverTime) override {
    CommonUtil::updateServerTimeDelta(serverTime->currentMills);
    answered = true;
  }
  void didGetServerTimeFail(const std::shared_ptr<ServiceResultObject>&) override { answered = true; }
  bool answered = false;
};

const char* const kSections[] = {
    KXSwitchConfig,       KXMasterInfoConfig, KXFullScreenAdsConfig,      KXActivityConfig,
    KXBannerConfig,       KXWeiboConfig,      KXStoreBannerConfig,        KXNumericalConfig,
    KXRewardPibbetsStyleConfig, KXShopScrollMsgConfig, KXMsgAdoptPibbetRangeConfig, KXBlurVerifyConfig,
};

}  // namespace

bool runStartup(std::ostream& out, const DemoAccount& demo, double timeoutSeconds, const StepHandler& afterStep) {
  auto& loop = RunLoop::main();
  const auto stepDone = [&](const char* step) {
    if (afterStep) afterStep(step);
  };
  registerShell();
  registerAccount();
  registerQa();
  registerUserArea();

  // The logger's observers: the on-screen window hidden, the console quiet.
  LoggerManager::getInstance()->addLoggerObserver(LogUtil::getInstance());
  ConsoleLoggerObserver::getInstance()->setIsOn(false);
  stepDone("logger");

  UserDefaultHandler::initDataStatus();
  UserDefaultHandler::compareVersionCode();
  UserDefaultHandler::addEnterAppTimes();
  stepDone("user-defaults");

  auto center = UserCenter::myUserCenter();
  center->autoLoginIfNeed();
  loop.runUntil([&] { return center->isLoggedIn() && !center->needUpdateMyUser(); }, timeoutSeconds);
  if (!center->isLoggedIn()) {
    bool answered = false;
    center->login(demo.account, demo.password, [&](const std::shared_ptr<ServiceResultObject>&) { answered = true; });
    loop.runUntil([&] { return answered; }, timeoutSeconds);
    loop.runUntil([&] { return center->myUser() && !center->myUser()->userId.empty(); }, timeoutSeconds);
  }
  stepDone("login");

  auto settings = UnifyConfigManager::sharedManager();
  settings->getUnifyConfigData();
  loop.runUntil([&] { return settings->unifyConfig() != nullptr; }, timeoutSeconds);
  SubjectManager::sharedManager()->initData();
  stepDone("settings");

  KXVersionManager::sharedManager()->checkVersion(false);
  stepDone("version-check");

  auto serverTime = std::make_shared<ServerTimeReceiver>();
  CommonService::getInstance()->setGetServerTimeDelegate(serverTime);
  CommonService::getInstance()->startGetServerTime();
  loop.runUntil([&] { return serverTime->answered; }, timeoutSeconds);
  loop.drain();
  stepDone("server-time");

  const auto& user = center->myUser();
  if (user) {
    out << "logged in: " << user->username() << " (user " << user->userId << ", account " << user->talletId
        << ")\n";
  } else {
    out << "logged in: nobody\n";
  }
  out << "settings:";
  int present = 0;
  for (const char* section : kSections) {
    if (settings->getConfigWithName(section)) {
      out << " " << section;
      ++present;
    }
  }
  out << (present ? "" : " none") << "\n";
  out << "server time difference: " << CommonUtil::getServerTimeDelta() << " s\n";
  return user != nullptr;
}

}  // namespace kelvo::host
