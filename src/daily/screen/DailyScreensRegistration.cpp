/*
 * Registers each daily screen, view and interface builder with the shared tables by calling its
 * registerClass or registerNib once, in one fixed sequence.
 */
#include "daily/screen/DailyScreensRegistration.h"

#include "daily/screen/ActivityViewController.h"
#include "daily/screen/DailyCommentViewController.h"
#include "daily/screen/DailyDetailViewController.h"
#include "daily/screen/DailyHomeViewController.h"
#include "daily/screen/DailyRecommendViewController.h"
#include "daily/screen/MasterRoadViewController.h"
#include "daily/screen/OperatingFullScreenAdViewController.h"
#include "daily/screen/PracticeViewController.h"
#include "daily/screen/RankingViewController.h"
#include "daily/screen/WebDailyDetailViewController.h"
#include "daily/screen/WebPracticeViewController.h"
#include "daily/screen/WebPracticeWithoutCacheViewController.h"
#include "daily/view/DailyWebViewController.h"

namespace kelvo {

void registerDailyScreens() {
  OperatingFullScreenAdViewController::registerClass();
  ActivityViewController::registerClass();
  DailyHomeViewController::registerClass();
  DailyRecommendViewController::registerClass();
  DailyCommentViewController::registerClass();
  PracticeViewController::registerClass();
  RankingViewController::registerClass();
  WebPracticeWithoutCacheViewController::registerClass();
  WebPracticeViewController::registerClass();
  WebDailyDetailViewController::registerClass();
  MasterRoadViewController::registerClass();
  // This is the one entry registered through registerNib rather than registerClass, matching its
  // include from the view folder instead of the screen folder.
  DailyWebViewController::registerNib();
  DailyDetailViewController::registerClass();
}

}  // namespace kelvo
