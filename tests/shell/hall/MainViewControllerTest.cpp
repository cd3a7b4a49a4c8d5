// The question hall end to end against the fixture server: the container
// in a navigation stack under an owner screen standing for the tab bar.
#include "shell/hall/MainViewController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "account/banner/BannerCenter.h"
#include "account/banner/BaseBanner.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "daily/screen/DailyScreensRegistration.h"
#include "foundation/util/CommonUtil.h"
#include "analytics/KXUMSAgent.h"
#include "kit/control/KXScrollView.h"
#include "kit/control/KXTableView.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "kit/image/KXImageViewPager.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/refresh/KXRefreshFooterView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/FilterUserQuestionsService.h"
#include "qa/subject/SubjectManager.h"
#include "question/screen/AnswerViewController.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TabSwitchNotification.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/filter/FilterViewController.h"
#include "shell/hall/HallOverLoopback.h"
#include "shell/hall/MainContainerViewController.h"
#include "shell/hall/QuestionBannerCell.h"
#include "shell/hall/QuestionListCell.h"
#include "shell/hall/ShopMsgScrollView.h"
#include "shell/hall/ViewQuestion.h"
#include "shell/hall/ViewQuestionsProvider.h"
#include "support/GoldenPicture.h"
#include "support/PixelTesting.h"
#include "support/ShownToasts.h"
#include "user/other/OtherUserViewController.h"
#include "user/screen/UserScreensRegistration.h"
#include "web/screen/WebScreensRegistration.h"
#include "web/screen/WebStoreViewController.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::toastsSaying;

// Path of the hall's question list request. Every test routes it before the container appears,
// because the list's first load asks for it.
constexpr const char* kHall = "/mobile/qs-down.json";

// Collects each row's question id in table order. A row without an id adds an empty string, so the
// result always has one entry per row. For example, rows built from page 3,1,2 give {"3","1","2"}.
std::vector<std::string> shownIds(const MainViewController& list) {
  std::vector<std::string> ids;
  for (const auto& row : list.questionArr()) ids.push_back(row->userQuestion->questionId.value_or(""));
  return ids;
}

// Fills every byte of a width×height×4 RGBA buffer with 90, then sets every fourth byte from index
// 3 (each pixel's alpha) to 255, giving an opaque grey picture. For 40×20 the buffer holds 3200
// bytes, of which 800 are alpha.
std::shared_ptr<UIImage> solidPicture(std::size_t width, std::size_t height) {
  Bytes rgba(width * height * 4, 90);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(rgba)));
}

// The picture viewer shown over `screen`, if any.
std::shared_ptr<ImagePreView> viewerOn(UIViewController& screen) {
  // Searches only the direct subviews of the screen's root view. The first ImagePreView found is
  // returned, and nullptr if there is none.
  for (const auto& v : screen.view()->subviews()) {
    if (auto viewer = std::dynamic_pointer_cast<ImagePreView>(v)) return viewer;
  }
  return nullptr;
}

// Each test gets a new window, owner, navigation stack and container, because gtest builds a fresh
// fixture per test. SetUp registers the screen kinds and loads subject data before the window
// becomes key, so the container's first appearance already finds them.
class HallScreen : public testing::HallOverLoopback {
 protected:
  void SetUp() override {
    registerQuestionScreens();
    registerWebScreens();
    registerDailyScreens();
    SubjectManager::sharedManager()->initData();
    // The navigation stack has `owner` as its root, so a screen pushed by the list makes
    // viewControllers() hold two entries and a pop returns it to one.
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  // What the test set going (a toast, the row's delayed event, a screen's
  // transition) ends here, not in the next test.
  void TearDown() override {
    // Settling runs while this test's objects still exist. Resetting the simulator afterwards
    // keeps its state from leaking into the next test.
    settle();
    UIEventSimulator::resetForTesting();
  }

  // Puts the container on screen in the owner and lets the first loads run.
  void show() {
    // Keeps the containment order: add the child, add its view, didMove, then a begin/end
    // appearance pair. That pair fires the appear callbacks that start the first hall request, and
    // settle() then lets it finish.
    owner->addChildViewController(container);
    owner->view()->addSubview(container->view());
    container->didMoveToParentViewController(owner);
    container->beginAppearanceTransition(true, false);
    container->endAppearanceTransition();
    settle();
  }
  // Lets requests, animations and later turns of the main queue finish.
  void settle() {
    // Runs four rounds. Each waits until the question service has no pending requests, then
    // advances the main run loop half a second. A request started by a callback in one round is
    // therefore still waited on in the next, for at least 2 s of run-loop time in all.
    for (int i = 0; i < 4; ++i) {
      waitFor([] { return FilterUserQuestionsService::getInstance()->observables().empty(); });
      RunLoop::main().advance(0.5);
    }
  }
  // The hall answers one question "有图" with the fixture server's picture
  // at `path`.
  void routeOneQuestionWithPicture(const std::string& id, const std::string& path) {
    // After this call, each GET of the hall answers one question whose picture is the fixture
    // server's URL for `path`, wrapped in an envelope with code 0 under "qs".
    Value qs = Value::array();
    Question q;
    q.id = id;
    q.text = "有图";
    q.picture = server.url(path);
    qs.push_back(question(q));
    server.route("GET", kHall, Reply::json(envelope(0, {{"qs", qs}})));
  }
  // The container's first controller is the hall list; table() is that list's table view, used for
  // row counts and cells.
  MainViewController& list() { return *container->controllers().front(); }
  UITableView& table() { return *list().myTableView; }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
  std::shared_ptr<UINavigationController> navigation = UINavigationController::create(owner);
  std::shared_ptr<MainContainerViewController> container = std::make_shared<MainContainerViewController>();
};

// The hall's banner configuration: one closable banner, 80 points high,
// running for a month.
void useOneClosableBanner() {
  // Replaces the banner configuration reader. The banner has the hall's location and starts 60 s
  // before the current server time. It ends 86400 × 30 = 2,592,000 s after it, so every check in a
  // test falls inside its window. Tests that call this reset the reader to nullptr at their end.
  BannerCenter::setBannerConfigReaderForTesting([] {
    auto banner = std::make_shared<BaseBanner>();
    banner->locationId = MainViewController::kBannerLocation;
    banner->startTime = CommonUtil::getCurrentServerTime() - 60;
    banner->endTime = CommonUtil::getCurrentServerTime() + 86400 * 30;
    banner->bannerHeight = 80;
    banner->imageUrl = "http://img/banner.jpg";
    banner->isClosable = true;
    return std::optional<BannerCenter::Banners>(BannerCenter::Banners{banner});
  });
}

TEST_F(HallScreen, TheCachedPageShowsAtOnceThenTheRefreshReplacesIt) {
  // Primes the provider's cache with ids 1,2 through a direct first-page fetch. The route then
  // changes to 3,1,2 and the records are cleared, so only the container's own request is counted.
  server.route("GET", kHall, Reply::json(page({"1", "2"})));
  bool cached = false;
  ViewQuestionsProvider::getInstance()->startGetFirstPageQuestions(
      [&](const ViewQuestionsProvider::Rows&, bool, const std::shared_ptr<ServiceResultObject>&) { cached = true; });
  ASSERT_TRUE(waitFor([&] { return cached; }));
  server.route("GET", kHall, Reply::json(page({"3", "1", "2"})));
  server.clearRecords();

  // Unlike show(), this skips didMoveToParentViewController and settle(), so the next check sees
  // the list right after appearance, before the network answers.
  owner->addChildViewController(container);
  owner->view()->addSubview(container->view());
  container->beginAppearanceTransition(true, false);
  container->endAppearanceTransition();
  // Before the network answers: the cached page.
  EXPECT_EQ(shownIds(list()), (std::vector<std::string>{"1", "2"}));
  settle();
  EXPECT_EQ(shownIds(list()), (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_EQ(table().numberOfRowsInSection(0), 3);
  EXPECT_FALSE(list().isFirstTime());
  // Exactly one hall request: showing the cached page does not fetch a second time.
  EXPECT_EQ(server.requestsTo(kHall).size(), 1u);
  EXPECT_FALSE(list().refreshManager()->isRefreshing());
}

TEST_F(HallScreen, ABannerRowComesFirstAndItsCloseRemovesItForTheDay) {
  useOneClosableBanner();
  server.route("GET", kHall, Reply::json(page({"1", "2"})));
  show();
  // Two questions plus the banner row make 3. The banner row is 90 points high while the banner's
  // configured height is 80.
  ASSERT_EQ(table().numberOfRowsInSection(0), 3);
  EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 90);
  // Row 0 opens nothing; row 1 is the first question.
  navigation->viewControllers();
  // Selecting the banner row pushes nothing, so the stack keeps only the owner.
  list().tableViewDidSelectRowAtIndexPath(table(), NSIndexPath::indexPathForRow(0, 0));
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  auto cell = std::dynamic_pointer_cast<QuestionBannerCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  ASSERT_FALSE(cell->viewDelete->isHidden());
  // Closing removes the row (3 → 2). The refresh below runs while the reader still returns the
  // banner, and the row must stay away.
  cell->onClickClose(*cell->viewDelete);
  EXPECT_EQ(table().numberOfRowsInSection(0), 2);
  // Still away after the next refresh of the day.
  list().refreshData();
  settle();
  EXPECT_EQ(table().numberOfRowsInSection(0), 2);
  BannerCenter::setBannerConfigReaderForTesting(nullptr);
}

TEST_F(HallScreen, ReloadsLeaveOnlyTheBannerRowOnScreenPlaying) {
  // Two banners with a duration of 3, so the banner pager has pages to play. After five reloads,
  // which may hand row 0 a new cell and pager each time, exactly one live pager may still play,
  // and it must be the one now in row 0.
  BannerCenter::setBannerConfigReaderForTesting([] {
    BannerCenter::Banners banners;
    for (const char* picture : {"http://img/a.jpg", "http://img/b.jpg"}) {
      auto banner = std::make_shared<BaseBanner>();
      banner->locationId = MainViewController::kBannerLocation;
      banner->startTime = CommonUtil::getCurrentServerTime() - 60;
      banner->endTime = CommonUtil::getCurrentServerTime() + 86400 * 30;
      banner->bannerHeight = 80;
      banner->bannerDuration = 3;
      banner->imageUrl = picture;
      banners.push_back(banner);
    }
    return std::optional<BannerCenter::Banners>(banners);
  });
  server.route("GET", kHall, Reply::json(page({"1", "2"})));
  show();
  auto bannerPager = [&] {
    auto cell = std::dynamic_pointer_cast<QuestionBannerCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    return cell ? cell->imageViewPaperContent : nullptr;
  };
  // Weak pointers keep the test from holding old pagers alive. A pager the table has freed locks
  // to null and is not counted as playing.
  std::vector<std::weak_ptr<KXImageViewPager>> pagers{bannerPager()};
  for (int reload = 0; reload < 5; ++reload) {
    table().reloadData();
    settle();
    pagers.push_back(bannerPager());
  }
  const auto shown = bannerPager();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isPlaying());
  int playing = 0;
  for (const auto& weak : pagers) {
    auto pager = weak.lock();
    if (pager && pager->isPlaying()) ++playing;
  }
  EXPECT_EQ(playing, 1);
  BannerCenter::setBannerConfigReaderForTesting(nullptr);
}

TEST_F(HallScreen, WithoutWifiTheSavingToastShowsOncePerFirstPageAndAnOpenedPictureStays) {
  // Image mode 1 and an empty interface address list set the state this test names as without
  // Wi-Fi. The PNG from solidPicture is served as image/png under the .jpg path.
  UserDefaultHandler::setShowImageMode(1);
  DeviceFacts::sharedFacts()->setInterfaceAddresses({});
  const Bytes png = UIImagePNGRepresentation(solidPicture(40, 20));
  server.route("GET", "/img/a.jpg", Reply::text(std::string(png.begin(), png.end()), "image/png"));
  routeOneQuestionWithPicture("1", "/img/a.jpg");
  owner->addChildViewController(container);
  owner->view()->addSubview(container->view());
  container->beginAppearanceTransition(true, false);
  container->endAppearanceTransition();
  // Polls in 0.05 s steps, up to six times, and stops at the first toast. The toast is then
  // counted while it is still shown; settle()'s 0.5 s steps could outlast it.
  for (int i = 0; i < 6 && toastsSaying(MainViewController::kSavingModeToast) == 0; ++i) {
    waitFor([] { return FilterUserQuestionsService::getInstance()->observables().empty(); });
    RunLoop::main().advance(0.05);
  }
  EXPECT_EQ(toastsSaying(MainViewController::kSavingModeToast), 1u);
  // Five seconds let the first toast go away, so the zero count after the refresh refers to the
  // refresh alone.
  RunLoop::main().advance(5);
  // A refresh is no first page: no toast.
  list().refreshData();
  settle();
  EXPECT_EQ(toastsSaying(MainViewController::kSavingModeToast), 0u);

  auto cell = std::dynamic_pointer_cast<QuestionListCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  // In this mode the row shows the placeholder, not the picture.
  EXPECT_FALSE(cell->replaceImageView->isHidden());
  // The placeholder opens the viewer on the full picture; once it was shown
  // and the viewer closes, the row shows the picture on every reload.
  UIEventSimulator::tapView(cell->replaceImageView);
  RunLoop::main().advance(0.5);
  auto viewer = viewerOn(*owner);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->imageURL(), server.url("/img/a.jpg"));
  ASSERT_TRUE(waitFor([&] { return viewer->isSuccessDown(); }));
  viewer->dismiss();
  RunLoop::main().advance(1);
  // After the viewer closes, row 0's targetUrl holds the picture URL. A reload then hides the
  // placeholder and shows that URL in imageContent.
  EXPECT_EQ(list().questionArr()[0]->targetUrl, server.url("/img/a.jpg"));
  table().reloadData();
  table().layoutIfNeeded();
  cell = std::dynamic_pointer_cast<QuestionListCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  EXPECT_TRUE(cell->replaceImageView->isHidden());
  EXPECT_FALSE(cell->contentBackground->isHidden());
  EXPECT_EQ(cell->imageContent->imageURL(), server.url("/img/a.jpg"));
}

TEST_F(HallScreen, TheAnswerScreenShowingThePictureKeepsItInTheRow) {
  // In mode 0 the row starts without a targetUrl. The answer screen route returns question 7 with
  // the same imgUrl and empty answer arrays. Loading that question is what gives the row its
  // targetUrl.
  UserDefaultHandler::setShowImageMode(0);
  routeOneQuestionWithPicture("7", "/img/b.jpg");
  show();
  ASSERT_EQ(table().numberOfRowsInSection(0), 1);
  EXPECT_FALSE(list().questionArr()[0]->targetUrl);
  server.route("GET", "/mobile/wenTiSanheyi.json",
               Reply::json(envelope(0, {{"wenTi", {{"id", "7"}, {"content", "有图"}, {"imgUrl", server.url("/img/b.jpg")}}},
                                        {"bestAnswers", Value::array()},
                                        {"otherAnswers", Value::array()}})));
  list().tableViewDidSelectRowAtIndexPath(table(), NSIndexPath::indexPathForRow(0, 0));
  auto answer = std::dynamic_pointer_cast<AnswerViewController>(navigation->viewControllers().back());
  ASSERT_NE(answer, nullptr);
  // The question row shows the picture once the question has loaded.
  ASSERT_TRUE(waitFor([&] { return answer->questionCell() != nullptr; }));
  RunLoop::main().advance(1);
  EXPECT_EQ(list().questionArr()[0]->targetUrl, server.url("/img/b.jpg"));
}

TEST_F(HallScreen, ThePictureAndTheAskerOpenTheirScreens) {
  registerUserScreens();
  // In mode 3 the cell shows a thumbnail URL with "_2" put before the extension (c.jpg → c_2.jpg).
  // Tapping it opens the viewer on the original c.jpg and logs "1207".
  UserDefaultHandler::setShowImageMode(3);
  routeOneQuestionWithPicture("5", "/img/c.jpg");
  show();
  auto cell = std::dynamic_pointer_cast<QuestionListCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->imageContent->imageURL(), server.url("/img/c_2.jpg"));

  // The shown thumbnail opens the viewer on the full-size picture.
  UIEventSimulator::tapView(cell->contentBackground);
  RunLoop::main().advance(0.5);
  auto viewer = viewerOn(*owner);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->imageURL(), server.url("/img/c.jpg"));
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, "1207");
  viewer->dismiss();
  RunLoop::main().advance(1);
  EXPECT_FALSE(list().questionArr()[0]->targetUrl);  // only the placeholder's viewer marks the row

  // The asker's name opens the asker's profile.
  UIEventSimulator::tapView(cell->labelUser);
  RunLoop::main().advance(1);
  auto profile = std::dynamic_pointer_cast<OtherUserViewController>(navigation->viewControllers().back());
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->otherUser(), list().questionArr()[0]->userQuestion->proposer);
  // The profile logs its first tab once it shows, after the hall's event.
  const auto& events = KXUMSAgent::getInstance()->events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].eventId, "1206");
  EXPECT_EQ(events.back().eventId, "3801");
}

TEST_F(HallScreen, ALoadMoreOfKnownQuestionsSaysThereIsNothingNew) {
  // The three replies are served in order: the first page 1,2, then a load more with the known
  // 2,1, then a load more with 3. The known page must toast once and leave the list as is. The new
  // one must append 3 without a toast.
  server.route("GET", kHall,
               std::vector<Reply>{Reply::json(page({"1", "2"})), Reply::json(page({"2", "1"})),
                                  Reply::json(page({"3"}))});
  show();
  ASSERT_EQ(shownIds(list()), (std::vector<std::string>{"1", "2"}));
  struct Row {
    const char* name;
    std::vector<std::string> ids;
    std::size_t toasts;
  };
  for (const Row& r : {Row{"known questions", {"1", "2"}, 1}, Row{"a new one", {"1", "2", "3"}, 0}}) {
    SCOPED_TRACE(r.name);
    RunLoop::main().advance(5);  // earlier toasts gone
    // Putting the footer into the refreshing state starts a load more, as a pull past the end
    // would.
    list().refreshManager()->refreshFooterView()->setState(KXRefreshBaseView::kStateRefreshing);
    std::size_t toasts = 0;
    // Polls in 0.1 s steps, up to eight times, stopping at the first toast so a short-lived one is
    // still seen.
    for (int i = 0; i < 8 && toasts == 0; ++i) {
      waitFor([] { return FilterUserQuestionsService::getInstance()->observables().empty(); });
      RunLoop::main().advance(0.1);
      toasts = toastsSaying("没有新的问题了");
    }
    settle();
    EXPECT_EQ(toasts, r.toasts);
    EXPECT_EQ(shownIds(list()), r.ids);
    EXPECT_FALSE(list().refreshManager()->isLoading());
  }
  // Each page moved the server offset on by what it held.
  const auto requests = server.requestsTo(kHall);
  ASSERT_EQ(requests.size(), 3u);
  // The offset counts every row received, not only the rows added: 2 after the first page, then 2
  // + 2 = 4 after the known page, even though that page added nothing.
  EXPECT_EQ(requests[1].queryParam("offset"), "2");
  EXPECT_EQ(requests[2].queryParam("offset"), "4");
}

TEST_F(HallScreen, TheTickerAreaOpensTheStoreAndABackToThisTabRefreshes) {
  server.route("GET", kHall, Reply::json(page({"1"})));
  show();
  // A constant of 0 brings the ticker into view. layoutIfNeeded applies it before the tap's hit
  // test.
  list().shopScrollMsgY->setConstant(0);  // the ticker in view
  list().view()->layoutIfNeeded();
  UIEventSimulator::tapView(list().shopMsgView);
  RunLoop::main().advance(1);
  // The ticker tap pushes the store screen and logs "2903". Popping back lets the tab-switch
  // notification below hit the hall alone.
  EXPECT_NE(std::dynamic_pointer_cast<WebStoreViewController>(navigation->viewControllers().back()), nullptr);
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, "2903");
  navigation->popToRootViewControllerAnimated(false);

  server.clearRecords();
  // The name is the tab-switch prefix joined with "_MainViewController". Coming back to this tab
  // must make exactly one hall request.
  NotificationCenter::defaultCenter()->post(std::string(kTabSwitchNotificationPrefix) + "_MainViewController");
  settle();
  EXPECT_EQ(server.requestsTo(kHall).size(), 1u);
}

// The ticker slides in above the list, not over it: the banner's close mark
// and the refresh row stay whole and take their own taps; parked, the
// ticker leaves the list the whole screen.
TEST_F(HallScreen, TheTickerInViewPushesTheListDownClearOfTheBannerCloseAndTheRefreshRow) {
  useOneClosableBanner();
  server.route("GET", kHall, Reply::json(page({"1", "2"})));
  show();
  // Converts a view's bounds to window coordinates (a null target view means the window), so views
  // in different parents can be compared.
  const auto onScreen = [](const std::shared_ptr<UIView>& v) { return v->convertRectToView(v->bounds(), nullptr); };
  // With the ticker parked, the table covers exactly the list's own frame.
  EXPECT_EQ(onScreen(list().myTableView), onScreen(list().view())) << "the ticker parked";

  list().shopScrollMsgY->setConstant(0);  // the ticker in view
  list().view()->layoutIfNeeded();
  const CGRect ticker = onScreen(list().shopMsgView);
  auto cell = std::dynamic_pointer_cast<QuestionBannerCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  ASSERT_FALSE(cell->viewDelete->isHidden());
  EXPECT_FALSE(CGRectIntersectsRect(onScreen(cell->viewDelete), ticker));
  EXPECT_DOUBLE_EQ(CGRectGetMaxY(onScreen(list().myTableView)), CGRectGetMaxY(onScreen(list().view())))
      << "the list keeps its bottom";

  // A refresh under the ticker (its reply held back) shows its row whole.
  server.route("GET", kHall, [] {
    Reply held = Reply::json(page({"3", "1", "2"}));
    held.delaySeconds = 2;
    return held;
  }());
  list().refreshData();
  RunLoop::main().advance(1);
  std::shared_ptr<UIView> refreshing;
  for (const auto& v : UIScreenProbe::findViewsWithText("正在刷新中...", list().view())) {
    if (UIScreenProbe::isVisible(v)) refreshing = v;
  }
  ASSERT_NE(refreshing, nullptr);
  EXPECT_FALSE(CGRectIntersectsRect(onScreen(refreshing), ticker));
  settle();

  // The close mark is tapped, not the ticker.
  cell = std::dynamic_pointer_cast<QuestionBannerCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  // The tap goes through the window's hit test at the close mark's centre, so whichever view lies
  // on top there receives it. The refresh left 3 questions plus the banner (4 rows); closing the
  // banner leaves 3.
  UIEventSimulator::tapAtPoint(window, UIScreenProbe::screenCenterOf(cell->viewDelete));
  RunLoop::main().advance(1);
  EXPECT_EQ(table().numberOfRowsInSection(0), 3) << "the banner row closed";
  BannerCenter::setBannerConfigReaderForTesting(nullptr);
}

// Banner taps arrive as a notification carrying the banner. Destination 0 pushes the store, 1
// pushes the activity screen, and 2 pushes nothing. Every case must log exactly one "4506". Each
// row ends with a pop so the next one starts from a one-screen stack.
TEST_F(HallScreen, ABannerTapOpensItsDestinationAndIsAlwaysLogged) {
  server.route("GET", kHall, Reply::json(page({"1"})));
  show();
  struct Row {
    const char* name;
    std::int64_t destination;
    const char* opens;  // null: nothing
  };
  const Row rows[] = {{"store", 0, "WebStoreViewController"},
                      {"activity", 1, "ActivityViewController"},
                      {"unknown", 2, nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto banner = std::make_shared<BaseBanner>();
    banner->destination = r.destination;
    banner->activityUrl = "http://activity.example/a";
    const auto events = KXUMSAgent::getInstance()->events().size();
    Notification tap;
    tap.name = QuestionBannerCell::kClickNotification;
    tap.object = banner;
    NotificationCenter::defaultCenter()->post(tap);
    RunLoop::main().advance(1);
    ASSERT_EQ(KXUMSAgent::getInstance()->events().size(), events + 1);
    EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, "4506");
    const auto screens = navigation->viewControllers();
    if (r.opens) {
      ASSERT_EQ(screens.size(), 2u);
      EXPECT_TRUE(ScreenTable::isKindOf(*screens.back(), r.opens));
    } else {
      EXPECT_EQ(screens.size(), 1u);
    }
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

// A stop one point short of half the page width stays on page 0, and one point past it moves to
// page 1. The filter button is hidden on every page but the first.
TEST_F(HallScreen, AScrollEndingPastHalfAPageMovesToTheNextPage) {
  server.route("GET", kHall, Reply::json(page({"1"})));
  show();
  auto& pages = *container->scrollView;
  const CGFloat width = pages.frame().size.width;
  struct Row {
    const char* name;
    CGFloat offset;
    std::int64_t page;
  };
  for (const Row& r : {Row{"just before half", width / 2 - 1, 0}, Row{"just past half", width / 2 + 1, 1}}) {
    SCOPED_TRACE(r.name);
    pages.setContentOffset(CGPointMake(r.offset, 0));
    container->scrollViewDidEndDecelerating(pages);
    EXPECT_EQ(container->pageIndex(), r.page);
    EXPECT_EQ(container->buttonFilter->isHidden(), r.page > 0);
  }
  // Returns the container to the first page so the test ends where show() began.
  container->didPageChange(0);
}

TEST_F(HallScreen, ARefreshAskedUnderTheFilterSheetWaitsForItsAnswer) {
  server.route("GET", kHall, Reply::json(page({"1"})));
  show();
  // Repeats the appearance calls before the loop so both the container and the list count as on
  // screen when the filter opens.
  container->viewWillAppear(false);
  list().viewDidAppear(false);
  struct Row {
    const char* name;
    bool confirm;
  };
  for (const Row& r : {Row{"cancelled", false}, Row{"confirmed", true}}) {
    SCOPED_TRACE(r.name);
    list().showFilter();
    settle();
    ASSERT_TRUE(list().filterViewController()->getIsShow());
    server.clearRecords();
    // While the filter sheet shows, this refresh request makes no hall request. In both rows,
    // cancelled or confirmed, closing the sheet then sends exactly one.
    NotificationCenter::defaultCenter()->post("AutoRefresh");
    settle();
    EXPECT_EQ(server.requestsTo(kHall).size(), 0u);
    if (r.confirm) {
      list().didFilterViewControllerSuccess(list().filterViewController());
    } else {
      list().didFilterViewControllerCancel(list().filterViewController());
    }
    list().filterViewController()->dismissFilterView(nullptr);
    settle();
    EXPECT_EQ(server.requestsTo(kHall).size(), 1u);
  }
}

TEST_F(HallScreen, TheUnreadMarkFollowsTheLoggedInUsersCount) {
  server.route("GET", kHall, Reply::json(page({"1"})));
  show();
  // Shows 1 after login plus the notification, then hides again on the next viewWillAppear once
  // the count is 0. No notification is posted for that last change, so the container re-reads the
  // count on appearance.
  EXPECT_TRUE(container->imageViewNew->isHidden());  // nobody logged in
  routeLogin();
  routeMyInfo();
  bool done = false;
  UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done && UserCenter::myUserCenter()->isLoggedIn(); }));
  UserCenter::myUserCenter()->myUser()->unreadFansQuestionNum = 1;
  NotificationCenter::defaultCenter()->post("FansQuestionReadStateDidUpdateNotification");
  EXPECT_FALSE(container->imageViewNew->isHidden());
  UserCenter::myUserCenter()->myUser()->unreadFansQuestionNum = 0;
  container->viewWillAppear(false);
  EXPECT_TRUE(container->imageViewNew->isHidden());
}

TEST_F(HallScreen, TheListDrawsAsTheStoredPicture) {
  Value qs = Value::array();
  // Three rows with long text and differing field values. The render at scale 1 must match the
  // stored "question-hall" picture.
  const Question rows[] = {
      {"1", "一个长方形的长是宽的三倍，周长是四十八厘米，求它的面积。", "", 1, 20, 3, "小明"},
      {"2", "如图，求阴影部分的面积。", "", 2, 0, 1, "王老师的学生"},
      {"3", "把下面的句子改成被字句：我打碎了花瓶。", "", 1, 0, 120, "一二三四五六七八九十"},
  };
  for (const auto& r : rows) qs.push_back(question(r));
  server.route("GET", kHall, Reply::json(envelope(0, {{"qs", qs}})));
  show();
  ASSERT_EQ(table().numberOfRowsInSection(0), 3);
  container->view()->layoutIfNeeded();
  table().layoutIfNeeded();

  EXPECT_TRUE(testing::matchesGoldenPicture(testing::renderView(container->view(), 1), "question-hall"));
}

// Stand for the screens the list opens, recording what they were opened with.
class AnswerStandIn : public BaseViewController {
 public:
  // Holds the object passed to initWithQuestion:, so the test can compare it with row 0's
  // question.
  std::shared_ptr<KVCObject> question;
};
class TeacherStandIn : public BaseViewController {
 public:
  // Holds the id passed to initWithQuestionId:.
  std::string questionId;
};

TEST_F(HallScreen, ARowOpensTheScreenOfItsKind) {
  ScreenTable::define<AnswerStandIn, BaseViewController>("AnswerViewController")
      .initializer("initWithQuestion:", [](std::shared_ptr<KVCObject> q) {
        auto screen = std::make_shared<AnswerStandIn>();
        screen->question = std::move(q);
        return screen;
      });
  ScreenTable::define<TeacherStandIn, BaseViewController>("TeacherAnswerViewController")
      .initializer("initWithQuestionId:", [](std::string id) {
        auto screen = std::make_shared<TeacherStandIn>();
        screen->questionId = std::move(id);
        return screen;
      });
  Value qs = Value::array();
  // Rows 0, 1 and 2 get types 1, 2 and 3 and ids "1", "2" and "3". Type 3 must push nothing,
  // leaving one screen on the stack.
  for (std::int64_t type : {1, 2, 3}) {
    Question q;
    q.id = std::to_string(type);
    q.text = "题";
    q.type = type;
    qs.push_back(question(q));
  }
  server.route("GET", kHall, Reply::json(envelope(0, {{"qs", qs}})));
  show();
  ASSERT_EQ(table().numberOfRowsInSection(0), 3);
  struct Row {
    const char* name;
    std::int64_t row;
    std::size_t screens;
  };
  for (const Row& r : {Row{"a question", 0, 2}, Row{"a teacher question", 1, 2}, Row{"a photo-search record", 2, 1}}) {
    SCOPED_TRACE(r.name);
    list().tableViewDidSelectRowAtIndexPath(table(), NSIndexPath::indexPathForRow(r.row, 0));
    RunLoop::main().advance(1);
    const auto screens = navigation->viewControllers();
    EXPECT_EQ(screens.size(), r.screens);
    if (r.row == 0) {
      auto answer = std::dynamic_pointer_cast<AnswerStandIn>(screens.back());
      ASSERT_NE(answer, nullptr);
      EXPECT_EQ(answer->question, list().questionArr()[0]->userQuestion);
    } else if (r.row == 1) {
      auto teacher = std::dynamic_pointer_cast<TeacherStandIn>(screens.back());
      ASSERT_NE(teacher, nullptr);
      EXPECT_EQ(teacher->questionId, "2");
    }
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

TEST_F(HallScreen, ALongPressThenLoginCollectsWithoutAnotherTap) {
  server.route("GET", kHall, Reply::json(page({"1"})));
  server.route("GET", "/mobile/markWenTi.json", Reply::json(envelope(0)));
  server.route("POST", "/mobile/markWenTi.json", Reply::json(envelope(0)));
  show();
  auto cell = std::dynamic_pointer_cast<QuestionListCell>(table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  // A long press stores row 0's question as the selected one. Button 1 while logged out opens the
  // login and sends no mark request.
  list().questionListCellDidLongPress(*cell);
  ASSERT_EQ(list().selectedQuestion(), list().questionArr()[0]->userQuestion);
  // The sheet is built only to pass along: cancel is button 0 and the one other title is button 1.
  auto sheet = KXActionSheet::initWithTitle("", {}, "取消", {"收藏题目"});
  list().kxActionSheetClickedButtonAtIndex(*sheet, 1);  // logged out: the login opens
  EXPECT_EQ(server.requestsTo("/mobile/markWenTi.json").size(), 0u);

  routeLogin();
  routeMyInfo();
  bool done = false;
  UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done && UserCenter::myUserCenter()->isLoggedIn(); }));
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  // After logging in, the login screen's will-dismiss call alone sends the mark request for the
  // stored question, then clears the selection.
  list().loginNavigationControllerWillDismiss(*login);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/markWenTi.json").size() == 1; }));
  // The id is read from the form field, falling back to the query, because both the GET and POST
  // routes answer.
  EXPECT_EQ(server.requestsTo("/mobile/markWenTi.json").front().formField("wenTiId").value_or(
                server.requestsTo("/mobile/markWenTi.json").front().queryParam("wenTiId").value_or("")),
            "1");
  ASSERT_TRUE(waitFor([&] { return list().selectedQuestion() == nullptr; }));
  // The cancel button only forgets the question.
  list().questionListCellDidLongPress(*cell);
  list().kxActionSheetClickedButtonAtIndex(*sheet, 0);
  EXPECT_EQ(list().selectedQuestion(), nullptr);
}

}  // namespace
}  // namespace kelvo
