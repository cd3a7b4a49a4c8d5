#include "daily/screen/DailyScreensRegistration.h"

#include "daily/screen/ActivityViewController.h"
#include "daily/screen/DailyHomeViewController.h"
#include "daily/screen/OperatingFullScreenAdViewController.h"
#include "daily/screen/PracticeViewController.h"
#include "daily/screen/RankingViewController.h"

namespace kelvo {

void registerDailyScreens() {
  OperatingFullScreenAdViewController::registerClass();
  ActivityViewController::registerClass();
  DailyHomeViewController::registerClass();
  PracticeViewController::registerClass();
  RankingViewController::registerClass();
}

}  // namespace kelvo
