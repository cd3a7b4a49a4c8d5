// The photo-search result screens in a navigation stack against the
// loopback server, driven by taps where a person would tap: the picture
// area before and after a stored picture arrives, the new photo's appear
// animation, retaking through the own camera on both screens, which screen
// answers which result notification, swipe-back and what leaving releases.
#include "photosearch/result/OCRHistoryViewController.h"
#include "photosearch/result/OCRPostQuestionViewController.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "account/config/BlurVerifyConfig.h"
#include "account/manager/TipsEventManager.h"
#include "analytics/KXUMSAgent.h"
#include "capture/camera/KXCameraController.h"
#include "capture/camera/KXCameraOverlayView.h"
#include "capture/camera/KXCaptureDeviceManager.h"
#include "capture/camera/KXStillImageSnaperController.h"
#include "capture/model/PhotoSource.h"
#include "capture/model/RicherPhotoSource.h"
#include "capture/motion/KXMotionManagerHelper.h"
#include "capture/photo/BlurredImageVerifier.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/screen/KXImageCropController.h"
#include "kit/KitRegistration.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "photosearch/ask/QuestionViewController.h"
#include "photosearch/record/PhotoSearchRecordsOverLoopback.h"
#include "photosearch/result/OCRNetErrorCell.h"
#include "photosearch/result/OCRNoAnswerCell.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRResultNotifications.h"
#include "photosearch/result/OCRResultPreviewListController.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "photosearch/result/OCRSearchHandler.h"
#include "photosearch/result/OCRSearchHistoryDataSourceAndHandler.h"
#include "photosearch/result/PhotoSearchResultRegistration.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/CMMotionManager.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "platform/uikit/UIWebView.h"
#include "support/CloseAlerts.h"
#include "support/GoldenPicture.h"
#include "support/PixelTesting.h"
#include "support/SettleMainQueue.h"
#include "support/TestSandbox.h"
#include "web/screen/WapBrowserViewController.h"

namespace kelvo {
namespace {

using testing::Reply;

// Results endpoint that answerResults routes; the tests count requests to it and read the recordId
// query parameter of the last one.
constexpr const char* kResultsPath = "/mobile/psearch.json";
// Adopt endpoint; the notification cases check the recordId and satisfy form fields of its POST
// requests.
constexpr const char* kAdoptPath = "/mobile/adpocr.json";
// Path that servePicture serves the JPEG from; answerResults passes server.url(kPicturePath) as
// the record's imgUrl.
constexpr const char* kPicturePath = "/pic/question.jpg";
// Upper bound in seconds given to RunLoop::runUntil while waiting for a web page's text to appear.
constexpr double kWebWaitSeconds = 40;
// The area below the 64-point title bar of the 568-point screen.
constexpr CGFloat kContentHeight = 568 - 64;

// Each test gets a fresh key window whose root is a navigation stack over a plain
// BaseViewController, so every screen opened here sits above that root and popping to root removes
// it; server, waitFor, routeUpload, answerRecord, answerPolls and the other request helpers come
// from the base fixture.
class OCRResultScreensTest : public testing::PhotoSearchRecordsOverLoopback {
 protected:
  // Registration comes before any screen is built, so ScreenTable::create in open() can find the
  // result screens by name and selector, and the question and browser screens the taps push can be
  // made; polling starts and one poll is awaited, so later answerPolls and pullMessageImmediately
  // act on a running poller.
  OCRResultScreensTest() {
    registerKit();
    registerCaptureScreens();
    registerPhotoSearchResultScreens();
    QuestionViewController::registerClass();
    WapBrowserViewController::registerClass();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    navigation = BaseNavigationViewController::create(std::make_shared<BaseViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    QKOCRMessageManager::sharedManager()->startPollingIfNeed();
    waitForPolls(1);
  }
  // Runs after TearDown; stops motion notifications the retake camera may have started, so none
  // reach the next test.
  ~OCRResultScreensTest() override {
    KXMotionManagerHelper::shareHelper()->stopPostNotification();
    UIEventSimulator::resetForTesting();
  }
  // The alerts close, the screens go with their window, the session ends,
  // and what their closing set going ends with the test.
  void TearDown() override {
    // Alerts close and editing ends while the window still exists; the navigation stack is
    // released before the window so the screens go first, and the main queue is settled after the
    // base teardown so work queued by their release finishes inside this test.
    UIEventSimulator::resetForTesting();
    testing::closeOpenAlerts();
    window->endEditing(true);
    navigation.reset();
    window.reset();
    PhotoSearchRecordsOverLoopback::TearDown();
    testing::settleMainQueue();
  }

  // The reply's envelope carries `code`, the entries, satisfy false and a photographRecord that
  // has imgUrl only when `imageUrl` is non-empty. As the tests use it, code 1 leaves a stored
  // screen in state 6 with the net-error button, and code 0 with an empty array gives the
  // no-answer state. A later call replaces the earlier route, which the reload in the first test
  // relies on.
  void answerResults(const Value& entries, std::int64_t code = 0, const std::string& imageUrl = "") {
    Value record = Value::object();
    if (!imageUrl.empty()) record["imgUrl"] = imageUrl;
    server.route("GET", kResultsPath,
                 Reply::json(envelope(code, {{"result", entries}, {"satisfy", false}, {"photographRecord", record}})));
  }
  // A JPEG of `width` x `height` pixels served at kPicturePath.
  void servePicture(std::size_t width, std::size_t height) {
    // Every byte is 0x80 at four bytes per pixel, so the picture is a uniform grey; a failed
    // ASSERT here only returns from this helper, and gtest still records the failure for the test.
    auto jpeg = ImageCodec::encodeJpeg(*CGImage::create(width, height, Bytes(width * height * 4, 0x80)), 0.8, 1);
    ASSERT_TRUE(jpeg.ok());
    server.route("GET", kPicturePath, Reply::text(std::string(jpeg->begin(), jpeg->end()), "image/jpeg"));
  }

  // Lets pushes, pops and fades end on the manual clock.
  static void settle() {
    // Moves the manual clock 0.6 s past the push, pop and fade durations, then runs the loop 0.05
    // s with a predicate that is never true, so completion blocks are delivered.
    RunLoop::main().advance(0.6);
    RunLoop::main().runUntil([] { return false; }, 0.05);
  }
  // Runs the loop with the manual clock moving, for the camera's timers.
  static bool waitTicking(const std::function<bool()>& done) {
    // At most 400 steps of 0.05 s, i.e. 20 s of manual clock; `done` is checked before each step
    // and once more at the end, so callers can ASSERT on the result.
    for (int i = 0; i < 400 && !done(); ++i) {
      RunLoop::main().advance(0.05);
      RunLoop::main().runUntil(done, 0.05);
    }
    return done();
  }

  template <typename Screen>
  std::shared_ptr<Screen> open(const std::string& name, const std::string& selector, ScreenTable::Argument argument) {
    // Builds the screen by name plus init selector with one argument; the cast gives null when the
    // built type differs, and then EXPECT records the failure, nothing is pushed and callers
    // ASSERT on null. The push is not animated; the drain runs the queued work of loading and
    // appearing.
    auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::create(name, selector, {std::move(argument)}));
    EXPECT_TRUE(screen);
    if (screen) navigation->pushViewController(screen, false);
    RunLoop::main().drain();
    return screen;
  }
  // The photo goes in a std::any because the table's argument for this selector carries a
  // RicherPhotoSource pointer.
  std::shared_ptr<OCRPostQuestionViewController> openNewPhoto(const std::shared_ptr<RicherPhotoSource>& photo) {
    return open<OCRPostQuestionViewController>(OCRPostQuestionViewController::kName, "initWithRicherPhotoSource:",
                                               std::any(photo));
  }
  std::shared_ptr<OCRHistoryViewController> openStoredRecord(const std::string& recordId) {
    return open<OCRHistoryViewController>(OCRHistoryViewController::kName, "initWithRecordId:", recordId);
  }
  // A new photo's screen left without answers (state 3) for record "r-1".
  std::shared_ptr<OCRPostQuestionViewController> newPhotoWithoutAnswers() {
    // Order matters: the poll reply naming r-1 is set only after the handler has committed, so the
    // message arrives for a committed record; pullMessageImmediately skips the poll timer, the
    // empty results give the no-answer state, and answerPolls({}) stops later polls from naming
    // r-1 again. The crop is 300 x 100 from a camera photo.
    routeUpload();
    answerRecord("r-1");
    answerResults(Value::array());
    auto screen = openNewPhoto(std::make_shared<RicherPhotoSource>(cameraPhoto(), CGRectMake(10, 150, 300, 100), true));
    if (!screen) return nullptr;
    EXPECT_TRUE(waitFor([&] { return screen->handler()->waitingOCRState() == OCRSearchHandler::kCommitted; }));
    answerPolls({"r-1"});
    QKOCRMessageManager::sharedManager()->pullMessageImmediately();
    EXPECT_TRUE(waitFor([&] { return screen->handler()->currentOCRState() == OCRSearchHandler::kStateNoAnswer; }));
    answerPolls({});
    settle();
    return screen;
  }
  // No upload route is needed: a stored record only fetches its results. The wait uses the history
  // handler's own no-answer constant, not OCRSearchHandler's.
  std::shared_ptr<OCRHistoryViewController> storedRecordWithoutAnswers(const std::string& recordId) {
    answerResults(Value::array());
    auto screen = openStoredRecord(recordId);
    if (!screen) return nullptr;
    EXPECT_TRUE(waitFor([&] {
      return screen->handler()->currentOCRState() == OCRSearchHistoryDataSourceAndHandler::kStateNoAnswer;
    }));
    RunLoop::main().drain();
    return screen;
  }

  // The own camera as the retake opens it: a page on the sensor, the phone
  // held in landscape, no first-use guides, no blur check.
  void prepareCamera() {
    // The devices and motion manager are reset before the new device is created and installed, so
    // nothing from an earlier test stays behind; a focusing time of 0 lets the snap button enable
    // without waiting on focus.
    DeviceFacts::sharedFacts()->setMachine("iPhone10,1");
    AVCaptureDevice::resetForTesting();
    CMMotionManager::resetForTesting();
    device = AVCaptureDevice::create();
    device->setImageFile(testing::fixturePath("quality/page-plus7.png"));
    device->setFocusingTime(0);
    AVCaptureDevice::setDevices({device});
    CMMotionManager::setRecordedSamples({CMDeviceMotion{{-1, 0, 0}, {0, 0, 0}}});
    UserDefaults::standardUserDefaults()->setInteger(0, KXCameraOverlayView::kFirstTakePhotoKey);
    TipsEventManager::sharedManager()->saveTipsEvent(KXImageCropController::kGuideTipsEvent);
  }
  // Taps "重新拍照" on the screen's row, then snaps and confirms the crop
  // on the own camera it opened. `delivered` tells when the screen has the
  // new photo.
  void retakeByTaps(OcrResultViewController& screen, const std::function<bool()>& delivered) {
    // The tap comes first because the photo manager and its camera exist only once the retake row
    // has been tapped; the blur verifier is swapped for one with the check switched off before the
    // snap, so the grey fixture page is not rejected. The crop screen is looked for on the
    // camera's own stack, and its confirm button is tapped only once visible. `delivered` is
    // polled with the manual clock moving, like the camera's timers.
    ASSERT_TRUE(UIScreenProbe::tapViewWithText("重新拍照"));
    auto manager = screen.photoManager();
    ASSERT_TRUE(manager);
    auto config = std::make_shared<BlurVerifyConfig>();
    config->blurVerifySwitch = false;
    manager->setBlurredImageVerifierForTesting(std::make_shared<BlurredImageVerifier>(config));
    auto camera = manager->customCameraController();
    ASSERT_TRUE(camera);
    auto snaper = camera->stillImageSnaperController();
    // The camera's presentation ends before the snap.
    settle();
    snaper->deviceManager()->waitForSessionQueue();
    ASSERT_TRUE(waitTicking([&] { return snaper->buttonSnap()->isEnabled(); }));
    ASSERT_TRUE(UIEventSimulator::tapView(snaper->buttonSnap()));
    std::shared_ptr<KXImageCropController> crop;
    ASSERT_TRUE(waitTicking([&] {
      crop = std::dynamic_pointer_cast<KXImageCropController>(camera->topViewController());
      return crop != nullptr;
    }));
    ASSERT_TRUE(waitTicking([&] { return UIScreenProbe::isVisible(crop->buttonConfirm()); }));
    ASSERT_TRUE(UIEventSimulator::tapView(crop->buttonConfirm()));
    ASSERT_TRUE(waitTicking(delivered));
  }

  // Labels of the recorded analytics events with `id`, in recording order; the agent's log is not
  // cleared between sections, so counts add up within one test.
  static std::vector<std::string> events(const std::string& id) {
    std::vector<std::string> found;
    for (const auto& e : KXUMSAgent::getInstance()->events()) {
      if (e.eventId == id) found.push_back(e.label);
    }
    return found;
  }
  // recordId of each close request in order, "" when the parameter is absent, so such a request
  // still counts.
  std::vector<std::string> closedRecords() const {
    std::vector<std::string> ids;
    for (const auto& r : server.requestsTo(kClosePath)) ids.push_back(r.queryParam("recordId").value_or(""));
    return ids;
  }
  // Height of row 0 in section 0, or -1 when there is no cell, so comparisons with a real height
  // fail.
  static CGFloat rowHeight(OcrResultViewController& screen) {
    auto cell = screen.contentTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    return cell ? cell->frame().size.height : -1;
  }

  // Window made key in the constructor; the navigation stack is its root view controller.
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> navigation;
  // Camera device installed by prepareCamera; kept so it outlives the retake.
  std::shared_ptr<AVCaptureDevice> device;
};

// Code 1 and no picture: the picture area stays at 100 points, and the table and its single row
// take the rest, 504 - 100 = 404. After the reload brings a 40 x 30 picture, the height follows
// the aspect at the 320-point width: 320 * 30 / 40 = 240, leaving 504 - 240 = 264.
TEST_F(OCRResultScreensTest, AStoredRecordsPictureAreaIs100PointsUntilItsPictureLoadsThenFollowsItsAspect) {
  servePicture(40, 30);
  answerResults(Value::array(), 1);
  auto screen = openStoredRecord("r-7");
  ASSERT_TRUE(screen);
  // State 6 is the state the history handler shows after a code-1 reply; the net-error button
  // tapped below belongs to it.
  ASSERT_TRUE(waitFor([&] { return screen->handler()->currentOCRState() == 6; }));
  RunLoop::main().drain();
  EXPECT_EQ(screen->naviTitleLabel()->text(), "搜题结果");
  EXPECT_DOUBLE_EQ(screen->constraintImageHeight()->constant(), 100);
  EXPECT_DOUBLE_EQ(screen->viewImageContainer()->frame().size.height, 100);
  EXPECT_DOUBLE_EQ(screen->tableViewHeight(), kContentHeight - 100);
  EXPECT_DOUBLE_EQ(rowHeight(*screen), kContentHeight - 100);
  // Nothing to show yet: a tap on the picture opens no viewer.
  ASSERT_TRUE(UIScreenProbe::tapViewWithAccessibilityLabel("题目图片"));
  EXPECT_FALSE(ImagePreView::alreadyShow());

  // The reload brings the record's picture: 40 x 30 at the screen's width.
  answerResults(Value::array(), 0, server.url(kPicturePath));
  // The retry button fetches the results again, which now carry the picture URL; only one request
  // for the picture is expected.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText(OCRSearchHistoryDataSourceAndHandler::kNetErrorButton));
  ASSERT_TRUE(waitFor([&] { return screen->questionPhotoSource()->image() != nullptr; }));
  RunLoop::main().drain();
  EXPECT_EQ(server.requestsTo(kPicturePath).size(), 1u);
  EXPECT_DOUBLE_EQ(screen->constraintImageHeight()->constant(), 240);
  EXPECT_DOUBLE_EQ(screen->viewImageContainer()->frame().size.height, 240);
  EXPECT_DOUBLE_EQ(screen->viewAnswersContainer()->frame().origin.y, 240);
  EXPECT_DOUBLE_EQ(screen->tableViewHeight(), kContentHeight - 240);
  EXPECT_DOUBLE_EQ(rowHeight(*screen), kContentHeight - 240);
  EXPECT_NE(std::dynamic_pointer_cast<OCRNoAnswerCell>(
                screen->contentTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))),
            nullptr);
  // With an image now present, the same tap opens the preview.
  ASSERT_TRUE(UIScreenProbe::tapViewWithAccessibilityLabel("题目图片"));
  EXPECT_TRUE(ImagePreView::alreadyShow());
}

// Drawn for real: the title bar, the photo under it and the answer card
// with its text below.
TEST_F(OCRResultScreensTest, TheAnswersShowUnderThePictureAsTextOnWhite) {
  // Two entries, one of type 0 with a data object and one of type 1 with a qId, give two detail
  // pages in the list.
  routeUpload();
  answerRecord("r-1");
  const Value entries = Value::array(
      {Value{{"type", 0},
             {"data", {{"id", "b1"}, {"question", "解方程 x+1=4"}, {"answers", "x=3"}, {"analysis", "移项得 x=3"}}}},
       Value{{"type", 1}, {"qId", "u2"}, {"content", "这道题怎么做"}, {"answer", "先画图"}}});
  answerResults(entries);
  auto screen = openNewPhoto(std::make_shared<RicherPhotoSource>(cameraPhoto(40, 20), CGRectMake(10, 150, 300, 150), true));
  ASSERT_TRUE(screen);
  settle();
  ASSERT_TRUE(waitFor([&] { return screen->handler()->waitingOCRState() == OCRSearchHandler::kCommitted; }));
  answerPolls({"r-1"});
  QKOCRMessageManager::sharedManager()->pullMessageImmediately();
  ASSERT_TRUE(waitFor([&] { return screen->handler()->currentOCRState() == OCRSearchHandler::kStateAnswers; }));
  auto list = screen->handler()->scrollController();
  ASSERT_TRUE(list);
  const auto& pages = list->listView()->detailViews();
  ASSERT_EQ(pages.size(), 2u);
  // The web engine may be slow to start on a busy machine.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        return pages[0]->stringByEvaluatingJavaScriptFromString("document.body.textContent").find("移项得 x=3") !=
               std::string::npos;
      },
      kWebWaitSeconds));
  // A short extra run so the rows lay out after the page has loaded.
  RunLoop::main().runFor(0.3);
  // The buttons stand at the bottom of the row, on the screen.
  auto adopt = UIScreenProbe::findViewWithText("采纳答案");
  ASSERT_TRUE(adopt);
  // A null target view converts into window coordinates; the button must start more than 200
  // points below the picture's bottom edge (64 + picture height) and end within the 568-point
  // screen.
  const CGRect button = adopt->convertRectToView(adopt->bounds(), nullptr);
  EXPECT_GT(button.origin.y, 64 + screen->viewImageContainer()->frame().size.height + 200);
  EXPECT_LE(button.origin.y + button.size.height, 568);

  // Rendered at scale 2, so pixel coordinates are points times two: pixel (20, 100) is point (10,
  // 50), inside the 64-point title bar.
  const auto shown = testing::renderView(window, 2);
  // The title bar: the client's title-bar green (43, 138, 87), as the
  // screens around it have.
  const auto bar = shown->pixelAt(20, 100);
  EXPECT_NEAR(bar.r, 43, 2);
  EXPECT_NEAR(bar.g, 138, 2);
  EXPECT_NEAR(bar.b, 87, 2);
  // The card area below the picture holds dark text on white.
  const CGFloat cardTop = 64 + screen->viewImageContainer()->frame().size.height;
  // Counts dark pixels over the full width in the band from the card top to 200 points below it,
  // doubled to pixel rows; more than 200 dark pixels counts as text being there.
  const auto dark = testing::countPixels(shown, 0, static_cast<std::size_t>(cardTop * 2), shown->width(),
                                         static_cast<std::size_t>((cardTop + 200) * 2), testing::isDark);
  EXPECT_GT(dark, 200u);
}

TEST_F(OCRResultScreensTest, ATallPictureScrollsInsideHalfTheAreaSoTheAnswersKeepTheirRoom) {
  // A 20 x 60 picture at the 320-point width is 320 * 60 / 20 = 960 points tall; the container is
  // capped at half of 504, i.e. 252, and the picture scrolls inside it with a content height of
  // 960. These checks run right after opening, so no results route is needed.
  auto photo = cameraPhoto(20, 60);
  routeUpload();
  answerRecord("r-1");
  auto screen = openNewPhoto(std::make_shared<RicherPhotoSource>(photo, CGRectMake(0, 100, 320, 200), false));
  ASSERT_TRUE(screen);
  EXPECT_DOUBLE_EQ(screen->constraintImageHeight()->constant(), 960);
  EXPECT_DOUBLE_EQ(screen->imageViewQuestion()->frame().size.height, 960);
  EXPECT_DOUBLE_EQ(screen->viewImageContainer()->frame().size.height, kContentHeight / 2);
  EXPECT_DOUBLE_EQ(screen->scrollViewQuestionImage()->contentSize().height, 960);
  EXPECT_DOUBLE_EQ(rowHeight(*screen), kContentHeight / 2);
}

TEST_F(OCRResultScreensTest, TheAppearAnimationRunsOncePerNewPhotoFromTheCropFrame) {
  // `orientation` is the tag put on the photo, `shown` the orientation expected on the flying
  // image, and `turn` the angle of its transform. Camera photos are all shown tagged Right and
  // turned to match, e.g. Up gives -pi/2; the album photo keeps Up with no turn.
  struct Case {
    const char* name;
    bool fromCamera;
    UIImageOrientation orientation;
    UIImageOrientation shown;
    double turn;
  };
  const Case cases[] = {
      {"camera, held up", true, UIImageOrientation::Up, UIImageOrientation::Right, -std::numbers::pi / 2},
      {"camera, held down", true, UIImageOrientation::Down, UIImageOrientation::Right, std::numbers::pi / 2},
      {"camera, held left", true, UIImageOrientation::Left, UIImageOrientation::Right, std::numbers::pi},
      {"camera, held right", true, UIImageOrientation::Right, UIImageOrientation::Right, 0},
      {"album", false, UIImageOrientation::Up, UIImageOrientation::Up, 0},
  };
  routeUpload();
  answerRecord("r-1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses the same CGImage and changes only the orientation tag; the flying view is
    // expected to reuse that CGImage.
    auto photo = std::make_shared<PhotoSource>();
    const auto picture = cameraPhoto(40, 30)->image();
    photo->setImage(UIImage::imageWithCGImage(picture->CGImage(), 1, c.orientation));
    const CGRect crop = CGRectMake(10, 150, 300, 100);
    auto screen = openNewPhoto(std::make_shared<RicherPhotoSource>(photo, crop, c.fromCamera));
    ASSERT_TRUE(screen);
    // Before the clock moves, the flying copy sits on the screen's root view and the real picture
    // view is hidden.
    auto flying = screen->imageViewAnimater();
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->superview(), screen->view());
    EXPECT_EQ(flying->image()->imageOrientation(), c.shown);
    EXPECT_EQ(flying->image()->CGImage(), picture->CGImage());
    const auto turn = flying->transform();
    // For a rotation transform, atan2(b, a) gives its angle.
    EXPECT_NEAR(std::atan2(turn.b, turn.a), c.turn, 1e-9);
    EXPECT_TRUE(screen->imageViewQuestion()->isHidden());

    // The clock runs 0.1 s past the animation's length; once drained, the flying view is removed
    // and the picture view shows.
    RunLoop::main().advance(OCRPostQuestionViewController::kAppearAnimationSeconds + 0.1);
    RunLoop::main().drain();
    EXPECT_EQ(screen->imageViewAnimater(), nullptr);
    EXPECT_EQ(flying->superview(), nullptr);
    EXPECT_FALSE(screen->imageViewQuestion()->isHidden());

    // Shown again after another screen covered it: no second flight.
    // Swipe-back is on for the screen above, off again for the record
    // that is not adopted.
    EXPECT_FALSE(screen->isSwipingReturnEnabled());
    // A screen pushed on top turns swipe-back on; popping back brings no second flight and turns
    // it off again.
    navigation->pushViewController(std::make_shared<BaseViewController>(), false);
    RunLoop::main().drain();
    EXPECT_TRUE(screen->isSwipingReturnEnabled());
    navigation->popViewControllerAnimated(false);
    RunLoop::main().drain();
    EXPECT_EQ(screen->imageViewAnimater(), nullptr);
    EXPECT_FALSE(screen->isSwipingReturnEnabled());
    // The second pop removes this case's screen, so the next case opens on the root again.
    navigation->popViewControllerAnimated(false);
    RunLoop::main().drain();
  }
}

TEST_F(OCRResultScreensTest, StoredRecordsNeverAnimateTheirPicture) {
  // Opening the photo-search screen by record id counts as a history visit: it is marked as
  // already animated, has no flying view, fetches results for r-5 and uploads nothing.
  answerResults(Value::array(), 0, "");
  auto fromMessages = open<OCRPostQuestionViewController>(OCRPostQuestionViewController::kName, "initWithRecordId:",
                                                          std::string("r-5"));
  ASSERT_TRUE(fromMessages);
  EXPECT_TRUE(fromMessages->isHistoryVisited());
  EXPECT_EQ(fromMessages->imageViewAnimater(), nullptr);
  EXPECT_TRUE(fromMessages->isAlreadyAnimated());
  ASSERT_TRUE(waitFor([&] { return fromMessages->handler()->currentOCRState() == OCRSearchHandler::kStateNoAnswer; }));
  EXPECT_EQ(server.requestsTo(kResultsPath).back().queryParam("recordId"), "r-5");
  EXPECT_TRUE(server.requestsTo(kUploadPath).empty());
  EXPECT_FALSE(fromMessages->imageViewQuestion()->isHidden());
}

TEST_F(OCRResultScreensTest, RetakingClosesThePreviousRecordOnlyOnThePhotoSearchScreen) {
  // The camera is prepared once and used by both sections.
  prepareCamera();
  {
    SCOPED_TRACE("photo-search screen");
    auto screen = newPhotoWithoutAnswers();
    ASSERT_TRUE(screen);
    // Kept so the wait can tell when the retake has replaced the photo source.
    const auto first = screen->richerPhotoSource();
    // Routed before the retake, so the new upload's record comes back as r-2.
    answerRecord("r-2");
    // The new photo flies in once the camera has gone.
    bool flew = false;
    // `flew` stays true once a flying view has been seen, so delivery means the source was
    // replaced and the flight has both started and ended.
    retakeByTaps(*screen, [&] {
      flew = flew || screen->imageViewAnimater() != nullptr;
      return screen->richerPhotoSource() != first && flew && !screen->imageViewAnimater();
    });
    const auto& manager = screen->photoManager();
    EXPECT_EQ(manager->editingTipsText(), "一次只裁剪一道题，\n才可以搜到答案哦~");
    EXPECT_TRUE(manager->needLandscape());
    EXPECT_TRUE(manager->forQuestion());
    EXPECT_FALSE(manager->isDismissWithAnimation());
    EXPECT_EQ(events("5105"), (std::vector<std::string>{"5105"}));
    EXPECT_TRUE(screen->richerPhotoSource()->isFromCamera());
    EXPECT_EQ(screen->questionPhotoSource(), screen->richerPhotoSource()->photoSource());
    EXPECT_EQ(screen->imageViewQuestion()->image(), screen->questionPhotoSource()->image());
    EXPECT_TRUE(screen->isAlreadyAnimated());
    // The retake closes only the previous record r-1, and the new photo is uploaded a second time
    // on the same screen.
    ASSERT_TRUE(waitFor([&] { return closedRecords().size() == 1; }));
    EXPECT_EQ(closedRecords(), (std::vector<std::string>{"r-1"}));
    // The new photo is searched on the same screen.
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(waitFor([&] { return screen->questionPhotoSource()->recordId() == "r-2"; }));
    EXPECT_EQ(server.requestsTo(kUploadPath).size(), 2u);
    EXPECT_EQ(screen->handler()->currentOCRState(), OCRSearchHandler::kStateWaiting);
    navigation->popViewControllerAnimated(false);
    RunLoop::main().drain();
  }
  {
    SCOPED_TRACE("stored-record screen");
    // Clears the request log, so closedRecords sees only this section's requests.
    server.clearRecords();
    auto screen = storedRecordWithoutAnswers("r-7");
    ASSERT_TRUE(screen);
    std::weak_ptr<OCRHistoryViewController> gone = screen;
    // The retake puts a new photo-search screen in place of the stored one, so the stack keeps the
    // same depth.
    const auto depth = navigation->viewControllers().size();
    retakeByTaps(*screen, [&] {
      return std::dynamic_pointer_cast<OCRPostQuestionViewController>(navigation->topViewController()) != nullptr;
    });
    const auto& manager = screen->photoManager();
    EXPECT_EQ(manager->editingTipsText(), "一次只裁剪一道题，\n才可以搜到答案哦~");
    EXPECT_FALSE(manager->needLandscape());
    EXPECT_EQ(events("5105").size(), 1u);
    auto next = std::dynamic_pointer_cast<OCRPostQuestionViewController>(navigation->topViewController());
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    EXPECT_TRUE(next->richerPhotoSource()->isFromCamera());
    EXPECT_FALSE(next->isHistoryVisited());
    // Once the test's own reference is dropped, nothing else holds the replaced screen and it
    // expires.
    screen.reset();
    RunLoop::main().drain();
    EXPECT_TRUE(gone.expired());
    // Allows time for any close request; the stored screen sends none.
    RunLoop::main().runFor(0.3);
    EXPECT_TRUE(closedRecords().empty());
  }
}

TEST_F(OCRResultScreensTest, EachScreenHandsTheResultNotificationsToItsHandler) {
  // Empty poll replies, and adopt requests answered with code 0.
  answerPolls({});
  server.route("POST", kAdoptPath, Reply::json(envelope(0)));
  struct Case {
    const char* name;
    bool history;
    std::function<void()> act;
    std::function<void(OcrResultViewController&)> check;
  };
  // Reads the top screen on each call, so checks see what the action pushed.
  auto top = [this] { return navigation->topViewController(); };
  // Both screens open the tutorial browser and the question screen; asking on the photo-search
  // screen adopts with satisfy "3", while on the stored screen it closes r-7; the adopt
  // notification adopts r-1 with satisfy "1" and turns swipe-back on, or adopts r-7.
  const Case cases[] = {
      {"tutorial link, photo-search screen", false, [] { UIScreenProbe::tapViewWithText("怎样拍出好照片？"); },
       [&](OcrResultViewController&) {
         auto browser = std::dynamic_pointer_cast<WapBrowserViewController>(top());
         ASSERT_TRUE(browser);
         EXPECT_EQ(browser->titleString(), "拍题攻略");
       }},
      {"tutorial link, stored-record screen", true, [] { UIScreenProbe::tapViewWithText("怎样拍出好照片？"); },
       [&](OcrResultViewController&) { EXPECT_TRUE(std::dynamic_pointer_cast<WapBrowserViewController>(top())); }},
      {"ask others, photo-search screen", false, [] { UIScreenProbe::tapViewWithText("问学霸"); },
       [&](OcrResultViewController&) {
         EXPECT_TRUE(std::dynamic_pointer_cast<QuestionViewController>(top()));
         ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kAdoptPath).empty(); }));
         EXPECT_EQ(server.requestsTo(kAdoptPath).back().formField("satisfy"), "3");
       }},
      {"ask others, stored-record screen", true, [] { UIScreenProbe::tapViewWithText("问学霸"); },
       [&](OcrResultViewController&) {
         EXPECT_TRUE(std::dynamic_pointer_cast<QuestionViewController>(top()));
         ASSERT_TRUE(waitFor([&] { return !closedRecords().empty(); }));
         EXPECT_EQ(closedRecords(), (std::vector<std::string>{"r-7"}));
       }},
      {"adopt, photo-search screen", false,
       [] { NotificationCenter::defaultCenter()->post(kOCRAdoptAnswersNotification); },
       [&](OcrResultViewController& screen) {
         ASSERT_TRUE(waitFor([&] { return screen.isSwipingReturnEnabled(); }));
         EXPECT_EQ(server.requestsTo(kAdoptPath).back().formField("recordId"), "r-1");
         EXPECT_EQ(server.requestsTo(kAdoptPath).back().formField("satisfy"), "1");
       }},
      {"adopt, stored-record screen", true,
       [] { NotificationCenter::defaultCenter()->post(kOCRAdoptAnswersNotification); },
       [&](OcrResultViewController&) {
         ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kAdoptPath).empty(); }));
         EXPECT_EQ(server.requestsTo(kAdoptPath).back().formField("recordId"), "r-7");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty request log, so the adopt and close lookups see only its own
    // requests.
    server.clearRecords();
    std::shared_ptr<OcrResultViewController> screen;
    if (c.history) {
      screen = storedRecordWithoutAnswers("r-7");
    } else {
      screen = newPhotoWithoutAnswers();
      // Swipe-back stays off while the record is not adopted.
      EXPECT_FALSE(screen->isSwipingReturnEnabled());
    }
    ASSERT_TRUE(screen);
    c.act();
    settle();
    c.check(*screen);
    // Back to the root, and the message manager's record ids cleared, so the next case's r-1
    // starts over.
    navigation->popToRootViewControllerAnimated(false);
    settle();
    QKOCRMessageManager::sharedManager()->setRecordIDsForTesting({}, {});
  }
}

TEST_F(OCRResultScreensTest, OnlyThePhotoSearchScreenUploadsAgainOnRequest) {
  // The photo-search screen: the error row's button starts the commit again.
  routeUpload();
  // Code 2 on the record request leaves the handler in the net-error state; answerRecord then
  // routes a successful reply before the retry tap.
  server.route("POST", kRecordPath, Reply::json(envelope(2)));
  auto search = openNewPhoto(std::make_shared<RicherPhotoSource>(cameraPhoto(), CGRectMake(0, 0, 10, 10), true));
  ASSERT_TRUE(search);
  std::weak_ptr<OCRPostQuestionViewController> searchGone = search;
  ASSERT_TRUE(waitFor([&] { return search->handler()->currentOCRState() == OCRSearchHandler::kStateNetError; }));
  RunLoop::main().drain();
  answerRecord("r-1");
  ASSERT_TRUE(UIScreenProbe::tapViewWithText(OCRSearchHandler::kNetErrorButton));
  // The tap moves the state to waiting at once; the commit follows, making two record requests in
  // all.
  EXPECT_EQ(search->handler()->currentOCRState(), OCRSearchHandler::kStateWaiting);
  ASSERT_TRUE(waitFor([&] { return search->handler()->waitingOCRState() == OCRSearchHandler::kCommitted; }));
  EXPECT_EQ(server.requestsTo(kRecordPath).size(), 2u);
  // The test's reference is dropped before the pop, so the screen's expiry shows nothing else
  // holds it.
  search.reset();
  navigation->popToRootViewControllerAnimated(false);
  settle();
  ASSERT_TRUE(searchGone.expired());

  // The stored-record screen ignores the request: its state and its
  // requests stay as they were.
  answerResults(Value::array(), 1);
  auto stored = openStoredRecord("r-7");
  ASSERT_TRUE(stored);
  ASSERT_TRUE(waitFor([&] { return stored->handler()->currentOCRState() == 6; }));
  const auto uploads = server.requestsTo(kUploadPath).size();
  const auto records = server.requestsTo(kRecordPath).size();
  const auto results = server.requestsTo(kResultsPath).size();
  NotificationCenter::defaultCenter()->post(OCRSearchHandler::kUploadAgainNotification);
  RunLoop::main().runFor(0.3);
  EXPECT_EQ(stored->handler()->currentOCRState(), 6);
  EXPECT_EQ(server.requestsTo(kUploadPath).size(), uploads);
  EXPECT_EQ(server.requestsTo(kRecordPath).size(), records);
  EXPECT_EQ(server.requestsTo(kResultsPath).size(), results);
}

TEST_F(OCRResultScreensTest, LeavingReleasesTheScreenAndClearsItsTable) {
  answerResults(Value::array());
  auto screen = storedRecordWithoutAnswers("r-7");
  ASSERT_TRUE(screen);
  auto table = screen->contentTableView();
  // The screen is the table's delegate and its handler the data source.
  EXPECT_EQ(table->delegate(), std::static_pointer_cast<UITableViewDelegate>(screen));
  EXPECT_EQ(table->dataSource(), std::static_pointer_cast<UITableViewDataSource>(screen->handler()));
  // As a request's block would, something keeps the handler a while longer.
  auto lateHandler = screen->handler();
  std::weak_ptr<OcrResultViewController> gone = screen;
  screen.reset();
  // The back button: no answers, nothing to ask, the screen pops.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("返回"));
  settle();
  EXPECT_TRUE(gone.expired());
  // The handler no longer serves the table, so its late work reloads nothing.
  EXPECT_EQ(table->dataSource(), nullptr);
  EXPECT_EQ(table->delegate(), nullptr);
  // Nobody answers the result views any more.
  NotificationCenter::defaultCenter()->post(kOCRTakePhotoTutorialNotification);
  RunLoop::main().drain();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace kelvo
