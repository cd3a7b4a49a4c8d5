/*
 * Registers every user-area screen, cell and item view at start-up: interface builders,
 * screen-table entries and action names, so screens can later be created by name.
 */
#include "user/screen/UserScreensRegistration.h"

#include "user/UserItemViewsRegistration.h"
#include "user/screen/MyItemsViewController.h"
#include "user/collections/SystemCollectionsContentViewController.h"
#include "user/collections/UserCollectionsContentViewController.h"
#include "user/community/UserCommunityViewController.h"
#include "user/lists/UserAnswerCell.h"
#include "user/lists/UserAnswersViewController.h"
#include "user/lists/UserBaseViewController.h"
#include "user/lists/UserQuestionCell.h"
#include "user/lists/UserQuestionsViewController.h"
#include "user/other/OtherUserViewController.h"
#include "user/relation/MyRelationViewController.h"
#include "user/screen/UserCollectionsViewController.h"
#include "user/screen/DailyTasksViewController.h"
#include "user/screen/LevelDetailViewController.h"
#include "user/screen/UserViewController.h"
#include "user/screen/VerificaitonCodeViewController.h"
#include "user/view/UserOperationListCell.h"
#include "user/view/VistorInfoCell.h"

namespace kelvo {

void registerUserScreens() {
  OtherUserViewController::registerClass();
  MyItemsViewController::registerClass();
  registerUserItemViews();
  // The list base interface is registered before the question and answer cells and the list
  // screens that show them.
  UserBaseViewController::registerNib();
  UserQuestionCell::registerNib();
  UserAnswerCell::registerNib();
  UserQuestionsViewController::registerClass();
  UserAnswersViewController::registerClass();
  UserCollectionsContentViewController::registerClass();
  SystemCollectionsContentViewController::registerClass();
  // This call also runs UserTabPagerViewController::registerActions, so the shared pager's tab
  // action is named here. The two content pages it creates are registered just above.
  UserCollectionsViewController::registerClass();
  UserCommunityViewController::registerClass();
  MyRelationViewController::registerClass();
  UserOperationListCell::registerNib();
  VistorInfoCell::registerNib();
  UserViewController::registerClass();
  LevelDetailViewController::registerClass();
  DailyTasksViewController::registerClass();
  VerificaitonCodeViewController::registerClass();
}

}  // namespace kelvo
