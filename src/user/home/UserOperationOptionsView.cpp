/*
 * Builds the home menu panel as stacked white blocks of full-width button rows and keeps their
 * labels in step with a User. layout puts block 1 (five rows) at the top, then the hidden
 * invitation block and block 2 at the same y, with blocks 3 and 4 each one row plus a gap further
 * down. The panel's height ends at block 4's bottom. setUserInfo fills the counts and marks and
 * then calls initAndUpdateInvitationCodeUI, which shifts blocks 2 to 4 whenever the invitation
 * block's visibility changes. Every row tap ends in send, which passes the operation to the weakly
 * held delegate.
 */
#include "user/home/UserOperationOptionsView.h"

#include <string>
#include <utility>

#include "account/config/NumericalManager.h"
#include "account/manager/DailyMarkManager.h"
#include "account/master/MasterInfoManager.h"
#include "account/master/ReadStarLvUpRemindService.h"
#include "account/model/User.h"
#include "account/model/UserReminding.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

using Action = void (UserOperationOptionsView::*)(UIControl&);

// One row's description; detail is a pointer to one of the panel's label fields, so
// makeOptionBlock can store the row's right-hand label in that outlet without knowing which one it
// is.
struct OptionRow {
  const char* icon;
  const char* title;
  Action action;
  std::shared_ptr<UILabel> UserOperationOptionsView::*detail;  // right-hand text, or null
};

// One block of rows, each a full-width button with its icon, title and
// right-hand text; returns the block.
std::shared_ptr<UIView> makeOptionBlock(const std::shared_ptr<UserOperationOptionsView>& self, CGFloat y,
                                        std::initializer_list<OptionRow> rows) {
  // The block is rows × kRowHeight tall (five rows: 220), and rows sit at top 0, 44, 88 and so on;
  // each row's button is added first, so it lies under that row's icon and labels.
  UserOperationOptionsView& panel = *self;
  const CGFloat width = panel.frame().size.width;
  const CGFloat rowHeight = UserOperationOptionsView::kRowHeight;
  auto block = UIView::create(CGRectMake(0, y, width, rowHeight * static_cast<CGFloat>(rows.size())));
  block->setBackgroundColor(UIColor::whiteColor());
  CGFloat top = 0;
  for (const auto& row : rows) {
    auto button = UIButton::create(CGRectMake(0, top, width, rowHeight));
    // Wires the tap to the row's member function on the panel held by self.
    addScreenAction(*button, self, row.action, UIControlEventTouchUpInside);
    block->addSubview(button);
    auto icon = UIImageView::createWithImage(UIImage::imageNamed(row.icon));
    icon->setFrame(CGRectMake(15, top + 11, 22, 22));
    block->addSubview(icon);
    auto title = UILabel::create(CGRectMake(48, top, 150, rowHeight));
    title->setFont(UIFont::systemFontOfSize(15));
    title->setTextColor(UIColor::colorWithWhite(0.2, 1));
    title->setText(row.title);
    block->addSubview(title);
    // Only rows with a detail field get the right-hand label, whose right edge is width − 25 (x =
    // width − 185, width 160).
    if (row.detail) {
      auto detail = UILabel::create(CGRectMake(width - 185, top, 160, rowHeight));
      detail->setFont(UIFont::systemFontOfSize(13));
      detail->setTextColor(UIColor::colorWithWhite(140 / 255.0, 1));
      detail->setTextAlignment(NSTextAlignment::Right);
      block->addSubview(detail);
      panel.*row.detail = detail;
    }
    // Separators go only between rows, never above the first, and start at x 48 so they line up
    // with the titles.
    if (top > 0) {
      auto line = UIView::create(CGRectMake(48, top, width - 48, 0.5));
      line->setBackgroundColor(UIColor::colorWithWhite(0.88, 1));
      block->addSubview(line);
    }
    top += rowHeight;
  }
  return block;
}

// The "new" mark starts hidden; the caller shows it when there is something to flag.
std::shared_ptr<UIImageView> markAt(CGRect frame) {
  auto mark = UIImageView::createWithImage(UIImage::imageNamed("image_setting_new_mark"));
  mark->setFrame(frame);
  mark->setHidden(true);
  return mark;
}

}  // namespace

// Pairs each "onX:" action name with its member function; a handler with no entry here has no name
// to be looked up by.
void UserOperationOptionsView::registerActions() {
  nameScreenActions("UserOperationOptionsView",
                    screenAction("onButtonMaster:", &UserOperationOptionsView::onButtonMaster),
                    screenAction("onButtonQuestions:", &UserOperationOptionsView::onButtonQuestions),
                    screenAction("onButtonAnswers:", &UserOperationOptionsView::onButtonAnswers),
                    screenAction("onButtonItems:", &UserOperationOptionsView::onButtonItems),
                    screenAction("onButtonRelations:", &UserOperationOptionsView::onButtonRelations),
                    screenAction("onButtonTasks:", &UserOperationOptionsView::onButtonTasks),
                    screenAction("onButtonCollections:", &UserOperationOptionsView::onButtonCollections),
                    screenAction("onButtonCommunity:", &UserOperationOptionsView::onButtonCommunity),
                    screenAction("onButtonVerificaitonCode:", &UserOperationOptionsView::onButtonVerificaitonCode));
}

std::shared_ptr<UserOperationOptionsView> UserOperationOptionsView::create() {
  // The height starts at 0; layout sets the real height once the blocks are placed.
  auto view = make<UserOperationOptionsView>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 0));
  view->layout();
  return view;
}

void UserOperationOptionsView::layout() {
  using V = UserOperationOptionsView;
  const CGFloat width = frame().size.width;
  // makeOptionBlock binds actions to a shared pointer of the panel, so layout must run after make
  // has given the panel shared ownership, as create does.
  auto self = sharedFromThisAs<UserOperationOptionsView>();
  setBackgroundColor(UIColor::clearColor());
  userSection1 = makeOptionBlock(self, 0,
                                 {{"image_user_fresh_icon", "我的任务", &V::onButtonTasks, nullptr},
                                  {"image_user_qs_icon", "我的提问", &V::onButtonQuestions, &V::questionNumber},
                                  {"image_user_answer_icon", "我的回答", &V::onButtonAnswers, &V::answerNumber},
                                  {"image_user_collect_icon", "我的收藏", &V::onButtonCollections, &V::collectionNumber},
                                  {"image_user_community_icon", "Tindlo", &V::onButtonCommunity, &V::communityNumber}});
  // The Pibbet icon and the tasks mark sit in block 1's first row (top 0), to the right of the
  // "我的任务" title.
  tasksPibbetIcon = UIImageView::createWithImage(UIImage::imageNamed("image_pibbets_icon_two32x36"));
  tasksPibbetIcon->setFrame(CGRectMake(118, 13, 16, 18));
  userSection1->addSubview(tasksPibbetIcon);
  tasksMark = markAt(CGRectMake(138, 10, 8, 8));
  userSection1->addSubview(tasksMark);
  addSubview(userSection1);

  // With five rows, below = 220 + 10 = 230: the invitation block and block 2 both sit at 230,
  // block 3 at 284, block 4 at 338, and the panel ends at 382.
  const CGFloat below = userSection1->frame().size.height + kSectionGap;
  userSectionTemp = makeOptionBlock(
      self, below, {{"image_user_invite_icon", "填写邀请码", &V::onButtonVerificaitonCode, &V::invitationCodeNumsLabel}});
  // Hidden at start so block 2 takes its place; initAndUpdateInvitationCodeUI compares against
  // this hidden state to decide whether to move anything.
  userSectionTemp->setHidden(true);
  addSubview(userSectionTemp);
  userSection2 = makeOptionBlock(self, below, {{"image_user_master_icon", "达人之路", &V::onButtonMaster, &V::masterTarget}});
  masterMask = markAt(CGRectMake(118, 10, 8, 8));
  userSection2->addSubview(masterMask);
  addSubview(userSection2);
  userSection3 = makeOptionBlock(self, below + kRowHeight + kSectionGap,
                                 {{"image_user_item_icon", "我的物品", &V::onButtonItems, nullptr}});
  addSubview(userSection3);
  userSection4 = makeOptionBlock(self, below + 2 * (kRowHeight + kSectionGap),
                                 {{"image_user_friend_icon", "我的好友", &V::onButtonRelations, nullptr}});
  addSubview(userSection4);
  setFrame(CGRectMake(0, 0, width, userSection4->frame().origin.y + kRowHeight));
}

// The user is stored even when null, which onButtonMaster then sees; a null user leaves every
// label as it was.
void UserOperationOptionsView::setUserInfo(const std::shared_ptr<User>& user) {
  currentUser_ = user;
  if (!user) return;
  auto master = MasterInfoManager::sharedManager();
  // Near the target the text turns orange-red, and the mark shows only if the reminder exists with
  // lvlupRemind ≥ 2 and hasNote set; otherwise the text is grey and the mark hidden.
  if (master->isNearTarget(*user)) {
    masterTarget->setTextColor(UIColor::colorWithRed(242 / 255.0, 96 / 255.0, 62 / 255.0, 1));
    const bool note = user->reminding && user->reminding->lvlupRemind >= 2 && user->reminding->hasNote;
    masterMask->setHidden(!note);
  } else {
    masterTarget->setTextColor(UIColor::colorWithWhite(140 / 255.0, 1));
    masterMask->setHidden(true);
  }
  // An absent mark text becomes an empty string.
  masterTarget->setText(master->getMarkText(0).value_or(""));
  questionNumber->setText(std::to_string(user->questionNum) + "条");
  answerNumber->setText(std::to_string(user->answerNum) + "条");
  collectionNumber->setText(std::to_string(user->collectionNum) + "条");
  communityNumber->setText(std::to_string(user->communityNum) + "条");
  // The tasks mark shows when DailyMarkManager reports the state for kTasksMarkType as set.
  tasksMark->setHidden(!DailyMarkManager::sharedManager()->getMarkStateWithType(kTasksMarkType));
  // Re-evaluated on each refresh, since the delegate's answer can change between calls.
  initAndUpdateInvitationCodeUI();
}

void UserOperationOptionsView::initAndUpdateInvitationCodeUI() {
  // With no delegate, the row counts as not wanted.
  auto d = delegate_.lock();
  const bool wanted = d && d->isNeedShowInvitationCode();
  // Returns early when the visibility already matches, so blocks move only on a change; without
  // this, each call would shift them again. With a 44-high block the step is 45: showing moves
  // blocks 2 to 4 down by 45 and the panel grows from 382 to 427, and hiding reverses both.
  if (wanted == !userSectionTemp->isHidden()) return;
  const CGFloat step = userSectionTemp->frame().size.height + 1;
  const CGFloat move = wanted ? step : -step;
  // The reward amount is read only when the row becomes visible.
  if (wanted) invitationCodeNumsLabel->setText(std::to_string(NumericalManager::sharedManager()->getNumericalValueWithType(kInvitedRewardKind)));
  userSectionTemp->setHidden(!wanted);
  for (const auto& block : {userSection2, userSection3, userSection4}) {
    CGRect frame = block->frame();
    frame.origin.y += move;
    block->setFrame(frame);
  }
  CGRect panel = frame();
  panel.size.height += move;
  setFrame(panel);
}

void UserOperationOptionsView::onButtonMaster(UIControl&) {
  // Only when the mark is showing: clears hasNote and hides the mark at once, then starts the read
  // request, whose callback holds the reminder and clears hasNote again. kMaster is sent in every
  // case.
  if (!masterMask->isHidden() && currentUser_ && currentUser_->reminding) {
    auto reminding = currentUser_->reminding;
    reminding->hasNote = false;
    masterMask->setHidden(true);
    // The reminder keeps itself alive until the server has answered.
    ReadStarLvUpRemindService::getInstance()->startReadStarLvUpRemind(
        reminding->lvlupRemind, reminding, [reminding](const auto&) { reminding->hasNote = false; });
  }
  send(kMaster);
}

void UserOperationOptionsView::onButtonQuestions(UIControl&) { send(kQuestions); }
void UserOperationOptionsView::onButtonAnswers(UIControl&) { send(kAnswers); }
void UserOperationOptionsView::onButtonItems(UIControl&) { send(kItems); }
void UserOperationOptionsView::onButtonRelations(UIControl&) { send(kRelations); }
void UserOperationOptionsView::onButtonCollections(UIControl&) { send(kCollections); }
void UserOperationOptionsView::onButtonCommunity(UIControl&) { send(kCommunity); }
void UserOperationOptionsView::onButtonVerificaitonCode(UIControl&) { send(kVerificationCode); }

// Sends first, then hides the mark and records the tap with DailyMarkManager under kTasksMarkType.
void UserOperationOptionsView::onButtonTasks(UIControl&) {
  send(kTasks);
  tasksMark->setHidden(true);
  DailyMarkManager::sharedManager()->setMarkStateWithType(kTasksMarkType);
}

// If the delegate is gone, the tap is dropped.
void UserOperationOptionsView::send(std::int64_t operation) {
  if (auto d = delegate_.lock()) d->userOperationOptionsViewDidSelectedOperationType(*this, operation);
}

}  // namespace kelvo
