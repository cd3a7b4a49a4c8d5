// The user home's header, experience bar and menu panel: the bar's fill
// within its track, the avatar copies in Documents through a pick and an
// upload outcome (and at logout), the pull stretch, the expert-road colours
// and mark, the invitation row moving the blocks below it, and the tasks
// row's mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UserScreensOverLoopback.h"
#include "account/manager/DailyMarkManager.h"
#include "account/master/MasterInfoManager.h"
#include "account/model/StarData.h"
#include "account/model/User.h"
#include "account/model/UserGrade.h"
#include "account/model/UserMoney.h"
#include "account/model/UserReminding.h"
#include "account/session/UserCenter.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "support/Reply.h"
#include "user/home/ProccessBarView.h"
#include "user/home/UserBaseInfoView.h"
#include "user/home/UserOperationOptionsView.h"
#include "user/screen/UserViewController.h"

namespace kelvo {
namespace {

using testing::Reply;

// Draws a blank side-by-side picture. The tests tell pictures apart only by their width: 6 for the
// served head, and 3, 4, 8 and 10 for picks and backups.
std::shared_ptr<UIImage> pictureOfSide(CGFloat side) {
  UIGraphicsBeginImageContext(CGSizeMake(side, side));
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

// Serves the PNG bytes as the body with type image/png. std::string holds the raw bytes, embedded
// zeros included.
Reply pngReply(const std::shared_ptr<UIImage>& image) {
  const Bytes png = UIImagePNGRepresentation(image);
  return Reply::text(std::string(png.begin(), png.end()), "image/png");
}

// Reads the file back and gives its width, or 0 when the file is missing or unreadable, so a
// missing file fails the comparison instead of crashing.
CGFloat storedSide(const std::string& path) {
  auto image = UIImage::imageWithContentsOfFile(path);
  return image ? image->size().width : 0;
}

TEST(ProccessBarView, FillStaysWithinTheTrack) {
  struct Row {
    const char* name;
    std::int64_t value;
    std::int64_t limit;
    CGFloat fill;
    const char* text;
  };
  // The track is 143 − 4 = 139 wide. "half" fills 69.5. 10/1000 is raised to the least fill, 0.05,
  // which is 6.95. 400000 of 500000 shows as 300000/300000 and fills fully. 1500 of 1000 keeps its
  // text but fills only the full track.
  const Row rows[] = {
      {"half", 500, 1000, 0.5, "500/1000"},
      {"a little shows the least fill", 10, 1000, 0.05, "10/1000"},
      {"both capped", 400000, 500000, 1, "300000/300000"},
      {"the top level is full", 1000, 1000, 1, "1000/1000"},
      // A limit of 0 would divide by zero; past the limit would overflow.
      {"no limit", 0, 0, 0.05, "0/0"},
      {"past the limit", 1500, 1000, 1, "1500/1000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh bar for each row, so nothing carries over from the previous row. Before any value is
    // set the label reads "0/0" at alpha 0.45.
    auto bar = ProccessBarView::initWithFrame(CGRectMake(0, 0, 143, 13), 0);
    EXPECT_EQ(bar->label()->text(), "0/0");
    EXPECT_DOUBLE_EQ(bar->label()->alpha(), 0.45);
    bar->setProccessValue(row.value, row.limit);
    // The fill is measured against the track width less 4 and starts at x = 1. The tolerance
    // absorbs floating-point error in the division.
    EXPECT_NEAR(bar->barView()->frame().size.width, row.fill * (143 - 4), 1e-9);
    EXPECT_NEAR(bar->barView()->frame().origin.x, 1, 1e-9);
    EXPECT_EQ(bar->label()->text(), row.text);
  }
}

class UserHomeViews : public testing::UserScreensOverLoopback {
 protected:
  UserHomeViews() {
    // Serves a 6-point picture at /head.png and points the user's head address at it. Grade and
    // money are set so setUserInfo has those objects to read.
    server.route("GET", "/head.png", pngReply(pictureOfSide(6)));
    me->headURL = server.url("/head.png");
    me->talletId = "90012345678";
    me->setUsername("小明");
    me->grade = std::make_shared<UserGrade>();
    me->money = std::make_shared<UserMoney>();
    me->money->pibbetNum = 120;
  }

  // The header with a recording delegate.
  struct Recorder : UserBaseInfoViewDelegate {
    void userBaseInfoView(UserBaseInfoView&, std::int64_t target) override { targets.push_back(target); }
    void userBaseInfoViewUploadImage(UserBaseInfoView&, const std::shared_ptr<UIImage>& image) override {
      uploads.push_back(image);
    }
    std::vector<std::int64_t> targets;
    std::vector<std::shared_ptr<UIImage>> uploads;
  };
  // Held as a shared pointer so the header can keep it as its delegate.
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

  std::shared_ptr<UserBaseInfoView> header() {
    auto view = UserBaseInfoView::create();
    view->setDelegate(recorder);
    return view;
  }
};

TEST_F(UserHomeViews, TheAvatarLoadsOnlyForANewAddressAndWritesTheDefaultFirst) {
  auto view = header();
  // The test starts with no avatar file at the current path.
  ASSERT_FALSE(Files::exists(UserBaseInfoView::avatarPath()));
  view->setUserInfo(me);
  // No custom picture yet: the default becomes one before the address loads.
  EXPECT_TRUE(Files::exists(UserBaseInfoView::avatarPath()));
  // The picture arrives over the network and is shown on a later turn of
  // the run loop, which the manual clock drives.
  const auto shown = [&] {
    return server.requestsTo("/head.png").size() == 1 && view->imageViewAvatar->image() &&
           view->imageViewAvatar->image()->size().width == 6;
  };
  // Each turn runs the loop until the predicate holds or 0.1 passes, then advances the clock 0.1,
  // for at most 100 turns.
  for (int turn = 0; turn < 100 && !shown(); ++turn) {
    RunLoop::main().runUntil(shown, 0.1);
    RunLoop::main().advance(0.1);
  }
  ASSERT_TRUE(shown());
  // Passing the same address again, then an empty one, must neither send another request nor
  // replace the shown picture.
  view->setUserInfo(me);
  me->headURL.clear();
  view->setUserInfo(me);
  RunLoop::main().advance(1);
  EXPECT_EQ(server.requestsTo("/head.png").size(), 1u);
  EXPECT_EQ(view->imageViewAvatar->image()->size().width, 6);
  EXPECT_EQ(view->labelTalLet->text(), "Tallet号:90012345678");
  // With a default grade the grade label reads "LV.0 ", trailing space included.
  EXPECT_EQ(view->mUserGrade->text(), "LV.0 ");
}

TEST_F(UserHomeViews, ARefusedUploadPutsThePreviousPictureBack) {
  auto view = header();
  // The first pick is handed to the delegate as an upload.
  view->selectImageCallBack(pictureOfSide(4));
  ASSERT_EQ(recorder->uploads.size(), 1u);
  view->selectImageCallBack(pictureOfSide(8));
  // After the second pick, the current file holds the new picture (8) and the backup holds the one
  // before it (4).
  EXPECT_EQ(storedSide(UserBaseInfoView::avatarPath()), 8);
  EXPECT_EQ(storedSide(UserBaseInfoView::avatarBackupPath()), 4);

  // A refused upload shows the backup picture again and writes it back over the current file.
  view->refreshHead(recorder->uploads.back(), false);
  EXPECT_EQ(view->imageViewAvatar->image()->size().width, 4);
  EXPECT_EQ(storedSide(UserBaseInfoView::avatarPath()), 4);

  view->selectImageCallBack(pictureOfSide(10));
  // An accepted upload keeps the picked picture, both on screen and on disk.
  view->refreshHead(recorder->uploads.back(), true);
  EXPECT_EQ(view->imageViewAvatar->image()->size().width, 10);
  EXPECT_EQ(storedSide(UserBaseInfoView::avatarPath()), 10);
}

TEST_F(UserHomeViews, ARefusedFirstUploadShowsTheDefaultPictureNotAnOlderBackup) {
  // Left by an earlier account whose custom picture is gone.
  ASSERT_TRUE(Files::writeAtomically(UserBaseInfoView::avatarBackupPath(), UIImagePNGRepresentation(pictureOfSide(3))));
  auto view = header();
  view->selectImageCallBack(pictureOfSide(8));
  view->refreshHead(recorder->uploads.back(), false);
  auto fallback = UIImage::imageNamed(UserBaseInfoView::kDefaultAvatar);
  EXPECT_EQ(view->imageViewAvatar->image()->size().width, fallback->size().width);
  // The stored file is compared after a PNG round trip of the default picture, because that is the
  // form written to disk.
  EXPECT_EQ(storedSide(UserBaseInfoView::avatarPath()),
            UIImage::imageWithData(UIImagePNGRepresentation(fallback))->size().width);
}

TEST_F(UserHomeViews, LogoutLeavesNoAvatarFile) {
  auto home = std::make_shared<UserViewController>();
  auto view = header();
  // Two picks leave both a current file and a backup file.
  view->selectImageCallBack(pictureOfSide(4));
  view->selectImageCallBack(pictureOfSide(8));
  ASSERT_TRUE(Files::exists(UserBaseInfoView::avatarBackupPath()));
  // The logout notification must remove both avatar files.
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLogoutNotification);
  EXPECT_FALSE(Files::exists(UserBaseInfoView::avatarPath()));
  EXPECT_FALSE(Files::exists(UserBaseInfoView::avatarBackupPath()));
}

TEST_F(UserHomeViews, APullGrowsTheBackgroundUpwardsAndReleasingRestoresIt) {
  auto view = header();
  const CGRect rest = view->backgroundImage->frame();
  auto scroll = UIScrollView::create(CGRectMake(0, 0, 320, 400));
  // A pull of 40 points moves the background up by 40 and makes it 40 taller, so its bottom edge
  // stays where it was.
  scroll->setContentOffset(CGPointMake(0, -40));
  view->changeBackground(*scroll);
  EXPECT_EQ(view->backgroundImage->frame(),
            CGRectMake(rest.origin.x, rest.origin.y - 40, rest.size.width, rest.size.height + 40));
  EXPECT_EQ(CGRectGetMaxY(view->backgroundImage->frame()), CGRectGetMaxY(rest));
  // Back at offset 0, the resting frame is restored exactly.
  scroll->setContentOffset(CGPointMake(0, 0));
  view->changeBackground(*scroll);
  EXPECT_EQ(view->backgroundImage->frame(), rest);
}

TEST_F(UserHomeViews, TheHeaderButtonsSendTheirTargets) {
  auto view = header();
  // The header is added to the fixture's window so the simulated taps reach its buttons.
  window->addSubview(view);
  ASSERT_TRUE(UIEventSimulator::tapView(view->buttonStore));
  ASSERT_TRUE(UIEventSimulator::tapView(view->buttonPibbet));
  ASSERT_TRUE(UIEventSimulator::tapView(view->mUserGrade));
  // The targets arrive in tap order.
  EXPECT_EQ(recorder->targets, (std::vector<std::int64_t>{1, 6, 0}));
  view->removeFromSuperview();
}

class MenuPanel : public UserHomeViews {
 protected:
  // Records the chosen operations and answers the invitation-code question from showCode, which
  // each test sets.
  struct Asker : UserOperationOptionsViewDelegate {
    void userOperationOptionsViewDidSelectedOperationType(UserOperationOptionsView&, std::int64_t op) override {
      operations.push_back(op);
    }
    bool isNeedShowInvitationCode() override { return showCode; }
    bool showCode = false;
    std::vector<std::int64_t> operations;
  };
  std::shared_ptr<Asker> asker = std::make_shared<Asker>();
};

TEST_F(MenuPanel, TheInvitationRowOnThenOffRestoresEveryFrame) {
  auto panel = UserOperationOptionsView::create();
  panel->setDelegate(asker);
  panel->setUserInfo(me);
  // With showCode false the invitation row starts hidden. The resting frames are taken in that
  // state.
  ASSERT_TRUE(panel->userSectionTemp->isHidden());
  const CGRect first[] = {panel->frame(), panel->userSection2->frame(), panel->userSection3->frame(),
                          panel->userSection4->frame()};
  // Showing the row moves each block below it down by the row's height plus 1, and makes the panel
  // that much taller.
  const CGFloat step = panel->userSectionTemp->frame().size.height + 1;

  asker->showCode = true;
  panel->initAndUpdateInvitationCodeUI();
  EXPECT_FALSE(panel->userSectionTemp->isHidden());
  EXPECT_EQ(panel->userSection2->frame().origin.y, first[1].origin.y + step);
  EXPECT_EQ(panel->userSection4->frame().origin.y, first[3].origin.y + step);
  EXPECT_EQ(panel->frame().size.height, first[0].size.height + step);
  EXPECT_EQ(panel->invitationCodeNumsLabel->text(), "10");  // the bundled settings
  // A second call while the row is already shown must not move anything again.
  panel->initAndUpdateInvitationCodeUI();  // asked again: nothing moves twice
  EXPECT_EQ(panel->frame().size.height, first[0].size.height + step);

  asker->showCode = false;
  // setUserInfo with showCode false hides the row and puts every frame back exactly.
  panel->setUserInfo(me);
  EXPECT_TRUE(panel->userSectionTemp->isHidden());
  const CGRect now[] = {panel->frame(), panel->userSection2->frame(), panel->userSection3->frame(),
                        panel->userSection4->frame()};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(now[i], first[i]) << i;
}

TEST_F(MenuPanel, CountsAndTheExpertRoadOfAUserFarFromTheTarget) {
  me->questionNum = 6;
  me->answerNum = 14;
  me->collectionNum = 3;
  me->communityNum = 0;
  me->reminding = std::make_shared<UserReminding>();
  me->reminding->lvlupRemind = 2;
  me->reminding->hasNote = true;
  auto panel = UserOperationOptionsView::create();
  panel->setUserInfo(me);
  // Each count is shown with the suffix "条", and a count of 0 still reads "0条".
  EXPECT_EQ(panel->questionNumber->text(), "6条");
  EXPECT_EQ(panel->answerNumber->text(), "14条");
  EXPECT_EQ(panel->collectionNumber->text(), "3条");
  EXPECT_EQ(panel->communityNumber->text(), "0条");
  // Not near the next stage: grey, and no mark whatever the reminder says.
  EXPECT_EQ(panel->masterTarget->textColor(), UIColor::colorWithWhite(140 / 255.0, 1));
  // The mark stays hidden even though lvlupRemind is 2 and hasNote is true.
  EXPECT_TRUE(panel->masterMask->isHidden());
}

TEST_F(MenuPanel, NearTheNextStageTheRoadIsRedAndMarkedOnlyForAWaitingNote) {
  // The bundled settings' bronze stage: 20 counted, answers up to 50 and
  // adoptions up to 10.
  ASSERT_TRUE(MasterInfoManager::sharedManager()->tryGetMasterConfigInfo());
  me->isMaster = true;
  me->masterTypeNW = 0;
  // Two progress entries, ids 1 and 2 with values 15 and 10, are added to the user's master infos.
  for (auto [id, value] : {std::pair{1, 15}, std::pair{2, 10}}) {
    auto item = std::make_shared<StarData>();
    item->valueId = id;
    item->value = value;
    me->userMasterInfos.push_back(item);
  }
  me->reminding = std::make_shared<UserReminding>();
  struct Row {
    std::int64_t remind;
    bool note;
    bool marked;
  };
  // The colour is red in all three rows. The mark shows only when lvlupRemind is 2 and a note is
  // waiting.
  for (const Row row : {Row{1, true, false}, Row{2, false, false}, Row{2, true, true}}) {
    SCOPED_TRACE(row.remind);
    me->reminding->lvlupRemind = row.remind;
    me->reminding->hasNote = row.note;
    auto panel = UserOperationOptionsView::create();
    panel->setDelegate(asker);
    panel->setUserInfo(me);
    EXPECT_EQ(panel->masterTarget->textColor(), UIColor::colorWithRed(242 / 255.0, 96 / 255.0, 62 / 255.0, 1));
    EXPECT_EQ(!panel->masterMask->isHidden(), row.marked);
  }
}

TEST_F(MenuPanel, TheTasksRowSendsSixThenHidesItsMarkForToday) {
  auto marks = DailyMarkManager::sharedManager();
  auto panel = UserOperationOptionsView::create();
  panel->setDelegate(asker);
  panel->setUserInfo(me);
  // Before any tap, the mark's visibility matches the stored mark state for the tasks type.
  ASSERT_EQ(!panel->tasksMark->isHidden(), marks->getMarkStateWithType(UserOperationOptionsView::kTasksMarkType));
  window->addSubview(panel);
  // The mark is forced visible so that its hiding after the tap can be seen.
  panel->tasksMark->setHidden(false);
  // The point (160, 22) falls on the tasks row, as the recorded operation below shows.
  ASSERT_TRUE(UIEventSimulator::tapAtPoint(window, CGPointMake(160, 22)));
  EXPECT_EQ(asker->operations, (std::vector<std::int64_t>{UserOperationOptionsView::kTasks}));
  EXPECT_TRUE(panel->tasksMark->isHidden());
  EXPECT_FALSE(marks->getMarkStateWithType(UserOperationOptionsView::kTasksMarkType));
  // Setting the user again must not bring the mark back once it has been cleared.
  panel->setUserInfo(me);
  EXPECT_TRUE(panel->tasksMark->isHidden());
  panel->removeFromSuperview();
}

}  // namespace
}  // namespace kelvo
