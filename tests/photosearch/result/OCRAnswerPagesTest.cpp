// The answer preview list and the full-screen pager over a stand-in result
// screen, with three answer pages on the web engine, driven by taps and
// swipes on the manual clock; collecting goes to the fixture server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "kit/KitRegistration.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXToast.h"
#include "photosearch/result/KXTabTipView.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRDetailFullScreenContentView.h"
#include "photosearch/result/OCRDetailFullScreenShowController.h"
#include "photosearch/result/OCRResultNotifications.h"
#include "photosearch/result/OCRResultPreviewListController.h"
#include "photosearch/result/OCRResultPreviewListControllerDelegate.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "photosearch/result/OCRSearchDataSourceAndHandler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/QaRegistration.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "settings/screen/share/SoftwareShareViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/UserShareObject.h"
#include "support/CloseAlerts.h"
#include "support/GoldenPicture.h"
#include "support/PixelTesting.h"
#include "support/Reply.h"
#include "support/SettleMainQueue.h"
#include "support/ShownToasts.h"
#include "web/WebViewManager.h"
#include "web/hybrid/KXHybridViewController.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::toastsSaying;

// An answer page as the search handler builds them: its text, a picture of
// the bundle by a relative reference, and the lazy-load hook that counts
// its runs.
std::string answerPage(const std::string& text) {
  // The picture has a relative src, so it loads only when the page's base is the bundle.
  // lazyloadUpdate counts its runs in window.lazyRuns, which lets showList wait until the list has
  // called the hook on each page.
  return "<html><head><style>body{margin:12px;font:bold 28px sans-serif;color:#111}</style></head><body>"
         "<p>" +
         text +
         "</p><img id=\"icon\" src=\"image_share_icon.png\">"
         "<script>window.lazyloadUpdate=function(){window.lazyRuns=(window.lazyRuns||0)+1;};</script>"
         "</body></html>";
}

// Each delegate callback appends its index, so a test can check the exact sequence, for example
// {1, 1} after a tap and then an up-swipe on card 1. It answers true for the selection callback,
// which is what makes the selected indexes reach it.
class Recorder : public OCRResultPreviewListControllerDelegate {
 public:
  void OCRResultPreviewListControllerDidScrollToIndex(OCRResultPreviewListController&, std::int64_t index) override {
    scrolledTo.push_back(index);
  }
  bool respondsToDidSelectIndex() const override { return true; }
  void OCRResultPreviewListControllerDidSelectIndex(OCRResultPreviewListController&, std::int64_t index) override {
    selected.push_back(index);
  }
  std::vector<std::int64_t> scrolledTo;
  std::vector<std::int64_t> selected;
};

// Only the id and the collected flag are set; the flag decides the pager's collect button title
// for that card.
std::shared_ptr<SystemQuestion> bankQuestion(std::string id, bool collected = false) {
  auto q = std::make_shared<SystemQuestion>();
  q->questionId = std::move(id);
  q->collected = collected;
  return q;
}

// The server, routeLogin, routeMyInfo, envelope, kAccount, kDigest and waitFor used below come
// from the SessionOverLoopback base.
class AnswerPages : public testing::SessionOverLoopback {
 protected:
  // The blue block drawn by drawResultScreen is kListTop high, so its lower edge lies right on the
  // list's top. The blur test looks for that edge.
  static constexpr CGFloat kListTop = 94;
  static constexpr CGFloat kListHeight = 480;

  // Registration happens in the constructor, before SetUp builds any screen, so the kit, QA and
  // shell screens are known from the first view made.
  AnswerPages() {
    // The shell's screens and title bar, as at launch: a login screen a
    // test registered (with the settings screens) builds on them.
    registerShellBase();
    registerKit();
    registerQa();
  }
  // The list's parent is screenController, which is the root of a navigation controller so the
  // login and share screens can be presented over it.
  void SetUp() override {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    window = UIWindow::create(screen);
    screenController = std::make_shared<UIViewController>();
    navigation = UINavigationController::create(screenController);
    // The result screen draws its own title bar.
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drawResultScreen();
  }
  // The toasts and alerts a collecting tap left up go with the test, and
  // their fading and the login screen's transitions end with it.
  void TearDown() override {
    // Toasts are dismissed and alerts closed before the settle. The main queue is then run for the
    // longest toast plus three animation lengths, so no fade or transition runs into the next
    // test.
    KXToast::dismissAllToast();
    testing::closeOpenAlerts();
    testing::settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
    // The simulator and the hybrid navigation are reset so a later test sees neither this test's
    // touches nor a shell navigation that points at this fixture's controller.
    UIEventSimulator::resetForTesting();
    KXHybridViewController::setNavigation({});
  }

  // The result screen around the list: a white screen with a dark block
  // whose sharp edges the blur must soften.
  void drawResultScreen() {
    auto root = screenController->view();
    root->setBackgroundColor(UIColor::whiteColor());
    // The block covers the full width from the top down to kListTop.
    auto block = UIView::create(CGRectMake(0, 0, root->bounds().size.width, kListTop));
    block->setBackgroundColor(UIColor::colorWithRed(0.1, 0.3, 0.6, 1));
    root->addSubview(block);
  }

  // The list with three answers on screen, its pages loaded.
  void showList(std::vector<std::shared_ptr<KVCObject>> results, bool adopted = false) {
    // `adopted` is passed through to the controller; with true the pager opens without its bottom
    // bar.
    list = OCRResultPreviewListController::initWithParentController(screenController, adopted);
    list->setDelegate(recorder);
    list->setContents({answerPage("第一个答案 x=3"), answerPage("第二个答案 y=5"), answerPage("第三个答案 z=7")});
    list->setAllResults(std::move(results));
    list->setFrame(CGRectMake(0, kListTop, screenController->view()->bounds().size.width, kListHeight));
    screenController->view()->addSubview(list->view());
    // The appearance transition is what the page loading in this helper waits on. The test for a
    // list that never appeared deliberately leaves it out.
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
    // Each page must have an engine and report exactly one lazyloadUpdate run. A count other than
    // "1" keeps waitFor polling until it gives up.
    for (const auto& page : listView().detailViews()) {
      ASSERT_TRUE(page->hasEngine());
      ASSERT_TRUE(
          waitFor([&] { return page->stringByEvaluatingJavaScriptFromString("String(window.lazyRuns)") == "1"; }));
    }
  }
  void showThreeBankAnswers(bool adopted = false) {
    showList({bankQuestion("q1"), bankQuestion("q2"), bankQuestion("q3", true)}, adopted);
  }
  OCRResultPreviewListView& listView() { return *list->listView(); }
  // This is the scroll view's width, which the layout test shows is the screen width minus 22, so
  // one page of offset equals one card slot.
  CGFloat pageWidth() { return listView().scrollView()->frame().size.width; }
  OCRDetailFullScreenShowController& pager() { return *list->fullScreenController(); }
  // Both conditions are needed: a dismissed pager keeps its loaded view but takes it out of its
  // superview.
  bool pagerShown() { return pager().isViewLoaded() && pager().view()->superview() != nullptr; }
  // Opens the pager on card `index` by a tap, as a person does.
  void openByTap(std::int64_t index) {
    // The offset is set first so the tapped card is the one on show. Then the clock runs for one
    // pager animation length so the pager has finished opening.
    listView().scrollView()->setContentOffset(CGPointMake(static_cast<CGFloat>(index) * pageWidth(), 0));
    ASSERT_TRUE(UIEventSimulator::tapView(listView().detailContainViews()[static_cast<std::size_t>(index)]));
    RunLoop::main().advance(OCRDetailFullScreenShowController::kAnimationSeconds);
  }
  static std::string alertTitle() {
    // An empty string when there is no key alert or no title label, so callers can wait for a
    // non-empty title.
    auto alert = KXAlertViewManager::shareManager()->keyAlertView();
    return alert && alert->titleLabel() ? alert->titleLabel()->text() : "";
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIViewController> screenController;
  std::shared_ptr<UINavigationController> navigation;
  std::shared_ptr<OCRResultPreviewListController> list;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// On a 375-point screen the scroll frame is x 11, width 353. Each card slot is 353 wide at i ×
// 353. The card inside sits at x 4 and is 345 wide; card 0 is 10 down, the others 20 down, with
// height 480 minus that top. A page is 490 high, 10 more than the list.
TEST_F(AnswerPages, CardsSitInTheirPagesAndPagesLoadFromTheBundle) {
  showThreeBankAnswers();
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  const auto& scroll = listView().scrollView();
  EXPECT_EQ(scroll->frame(), CGRectMake(11, 0, w - 22, kListHeight));
  EXPECT_FALSE(scroll->clipsToBounds());
  EXPECT_EQ(scroll->contentSize(), CGSizeMake(3 * (w - 22), kListHeight));
  const auto& cards = listView().detailContainViews();
  ASSERT_EQ(cards.size(), 3u);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    const CGFloat top = i == 0 ? 10 : 20;
    EXPECT_EQ(cards[i]->superview()->frame(), CGRectMake(static_cast<CGFloat>(i) * (w - 22), 0, w - 22, kListHeight));
    EXPECT_EQ(cards[i]->superview()->tag(), static_cast<std::int64_t>(i));
    EXPECT_EQ(cards[i]->frame(), CGRectMake(4, top, w - 30, kListHeight - top));
    EXPECT_DOUBLE_EQ(cards[i]->layer()->cornerRadius(), 2);
    EXPECT_DOUBLE_EQ(cards[i]->layer()->borderWidth(), 0.5);
    const auto& page = listView().detailViews()[i];
    EXPECT_EQ(page->frame(), CGRectMake(0, 0, w - 30, kListHeight + 10));
    EXPECT_FALSE(page->isUserInteractionEnabled());
    // The relative picture reference reached the bundle.
    EXPECT_EQ(page->stringByEvaluatingJavaScriptFromString("String(document.getElementById('icon').naturalWidth)"),
              "120");
  }
}

// In a row of the result table the list's screen never appears on its own:
// a swipe still turns to the next card.
TEST_F(AnswerPages, AListThatNeverAppearedStillTurnsToTheNextCardOnASwipe) {
  // No appearance transition and no results here, only two contents, which gives a content width
  // of two pages.
  list = OCRResultPreviewListController::initWithParentController(screenController, false);
  list->setDelegate(recorder);
  list->setContents({answerPage("第一个答案 x=3"), answerPage("第二个答案 y=5")});
  list->setFrame(CGRectMake(0, kListTop, screenController->view()->bounds().size.width, kListHeight));
  screenController->view()->addSubview(list->view());
  const auto& scroll = listView().scrollView();
  EXPECT_EQ(scroll->contentSize().width, 2 * pageWidth());
  // A 160-point leftward swipe across the list's middle row; one simulated second then lets the
  // paging settle on exactly one page.
  UIEventSimulator::swipe(window, {240, kListTop + 200}, {80, kListTop + 200});
  UIEventSimulator::wait(1);
  EXPECT_EQ(scroll->contentOffset().x, pageWidth());
}

TEST_F(AnswerPages, NewContentsReplaceTheCardsAndAnEmptyPageMakesNone) {
  showThreeBankAnswers();
  const auto before = listView().detailViews();
  // The empty string makes no card, so three contents give two cards, and the third content
  // becomes index 1.
  list->setContents({answerPage("新答案一"), "", answerPage("新答案二")});
  const auto& cards = listView().detailContainViews();
  ASSERT_EQ(cards.size(), 2u);
  // Every page of the old set has been taken out of its container.
  for (const auto& old : before) EXPECT_EQ(old->superview(), nullptr);
  // The empty page took no index: the next answer is card 1, 20 points down.
  EXPECT_EQ(cards[1]->superview()->tag(), 1);
  EXPECT_EQ(cards[1]->superview()->frame().origin.x, pageWidth());
  EXPECT_EQ(cards[1]->frame().origin.y, 20);
  EXPECT_EQ(listView().detailViews()[1]->content(), answerPage("新答案二"));
}

// With 40 answers all 40 containers exist, but pages are built only in a window around the shown
// card.
TEST_F(AnswerPages, ManyAnswersMakeOnlyThePagesNearTheShownCardInTheListAndThePager) {
  std::vector<std::string> contents;
  std::vector<std::shared_ptr<KVCObject>> results;
  for (int i = 0; i < 40; ++i) {
    contents.push_back(answerPage("答案 " + std::to_string(i)));
    results.push_back(bankQuestion("q" + std::to_string(i)));
  }
  list = OCRResultPreviewListController::initWithParentController(screenController, false);
  list->setDelegate(recorder);
  list->setContents(contents);
  list->setAllResults(results);
  list->setFrame(CGRectMake(0, kListTop, screenController->view()->bounds().size.width, kListHeight));
  screenController->view()->addSubview(list->view());
  list->beginAppearanceTransition(true, false);
  list->endAppearanceTransition();
  using Indexes = std::vector<std::size_t>;
  auto made = [](const OCRResultPreviewListView::DetailViews& pages) {
    Indexes out;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]) out.push_back(i);
    }
    return out;
  };
  EXPECT_EQ(listView().detailContainViews().size(), 40u);
  // At offset 0 there is nothing behind, so the window is the current card and the two after it.
  EXPECT_EQ(made(listView().detailViews()), (Indexes{0, 1, 2}));

  const auto first = listView().detailViews()[0];
  // Jumping to card 20 builds 18 to 22, two on each side, and releases page 0.
  listView().scrollView()->setContentOffset(CGPointMake(20 * pageWidth(), 0));
  EXPECT_EQ(made(listView().detailViews()), (Indexes{18, 19, 20, 21, 22}));
  EXPECT_EQ(first->superview(), nullptr) << "a far page is released";
  EXPECT_EQ(listView().detailViews()[20]->content(), contents[20]);
  EXPECT_EQ(listView().detailViews()[20]->superview(), listView().detailContainViews()[20]);
  // A step on keeps the page just left behind.
  listView().scrollView()->setContentOffset(CGPointMake(21 * pageWidth(), 0));
  // The window around 21 alone would be 19 to 23; 18 is kept as well, so a single step releases
  // nothing.
  EXPECT_EQ(made(listView().detailViews()), (Indexes{18, 19, 20, 21, 22, 23}));

  openByTap(21);
  // The pager builds its own two-each-side window, 19 to 23 around 21. Page 21 sits at 21 pager
  // widths, so pages keep their absolute positions in the pager's scroll view.
  EXPECT_EQ(made(pager().contentView()->contentViews()), (Indexes{19, 20, 21, 22, 23}));
  EXPECT_EQ(pager().contentView()->contentViews()[21]->content(), contents[21]);
  EXPECT_EQ(pager().contentView()->contentViews()[21]->frame().origin.x,
            21 * pager().contentView()->scrollViewContent()->frame().size.width);
}

TEST_F(AnswerPages, TheListShowsItsCardsWithTheNextPeekingIn) {
  showThreeBankAnswers();
  // Rendered at scale 2, so pixel rows are points × 2. The first card's top, 10 points below the
  // list, is row (94 + 10) × 2 = 208.
  const auto shown = testing::renderView(screenController->view(), 2);
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  const auto top = static_cast<std::size_t>((kListTop + 10) * 2);
  // The first card's answer text.
  EXPECT_GT(testing::countPixels(shown, 0, top, shown->width(), top + 120, testing::isDark), 200u);
  // The second card's border in the right margin, clipping being off.
  const auto grey = [](const CGPixel& p) { return p.r < 240 && p.r > 150; };
  EXPECT_GT(
      testing::countPixels(shown, static_cast<std::size_t>((w - 11) * 2), top + 40, shown->width(), top + 400, grey),
      100u);
}

// Card 0 sinks 10 points over the first quarter page: at 0.1 it is 10 + 0.1 / 0.25 × 10 = 14. From
// 0.25 to 0.75 nothing moves. Card 1 then rises: at 0.8 it is 20 − 0.05 / 0.25 × 10 = 18. The
// reported card is the nearest one (0.5 gives 1), and an offset past the end gives the last card,
// 2.
TEST_F(AnswerPages, CardsRiseAndSinkWithTheOffsetAndTheNearestCardIsReported) {
  showThreeBankAnswers();
  const auto& scroll = listView().scrollView();
  const auto& cards = listView().detailContainViews();
  struct Row {
    const char* name;
    double pages;          // content offset, in pages
    std::size_t card;      // the card looked at
    CGFloat top;           // its top then (its height follows)
    std::int64_t nearest;  // reported to the delegate
  };
  // From card 0 towards card 1, then on past the end.
  const Row rows[] = {
      {"a tenth: card 0 sinks", 0.1, 0, 14, 0},
      {"a quarter: card 0 down at 20", 0.25, 0, 20, 0},
      {"half way: nothing moves", 0.5, 1, 20, 1},
      {"0.8: card 1 rises", 0.8, 1, 18, 1},
      {"past the content: nothing moves, the last card", 9, 1, 18, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    scroll->setContentOffset(CGPointMake(static_cast<CGFloat>(r.pages) * pageWidth(), 0));
    EXPECT_NEAR(cards[r.card]->frame().origin.y, r.top, 1e-9);
    EXPECT_NEAR(cards[r.card]->frame().size.height, kListHeight - r.top, 1e-9);
    ASSERT_FALSE(recorder->scrolledTo.empty());
    EXPECT_EQ(recorder->scrolledTo.back(), r.nearest);
  }
  // Card 2 was never approached, so it stayed at the lower resting top of 20.
  EXPECT_EQ(cards[2]->frame().origin.y, 20);
}

// A viewer is counted as an ImagePreView added directly to the screen controller's view.
TEST_F(AnswerPages, ABigPictureRequestOpensOneViewer) {
  showThreeBankAnswers();
  auto viewers = [&] {
    std::size_t n = 0;
    for (const auto& v : screenController->view()->subviews()) n += std::dynamic_pointer_cast<ImagePreView>(v) ? 1 : 0;
    return n;
  };
  // The page asks through its command link; the page stays where it was.
  const auto& page = listView().detailViews()[1];
  // The address is percent-encoded into the command link's src part, so its own slashes and colon
  // survive the parse.
  const std::string ask =
      "location.href = 'kx://cmd=browserPic#_#src=' + encodeURIComponent('" + server.url("/big.jpg") + "');";
  page->evaluateWithoutResult(ask);
  ASSERT_TRUE(waitFor([&] { return viewers() == 1; }));
  const auto viewer = std::dynamic_pointer_cast<ImagePreView>(screenController->view()->subviews().back());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->imageURL(), server.url("/big.jpg"));
  // The lazy-load count is still 1, so handling the link did not reload the page.
  EXPECT_EQ(page->stringByEvaluatingJavaScriptFromString("String(window.lazyRuns)"), "1");
  // A second request while the viewer is up must not add another. The clock advance and a trivial
  // evaluation give the page a full round trip before the count is checked.
  page->evaluateWithoutResult(ask);
  RunLoop::main().advance(0.5);
  EXPECT_TRUE(waitFor([&] { return page->stringByEvaluatingJavaScriptFromString("1") == "1"; }));
  EXPECT_EQ(viewers(), 1u);
}

TEST_F(AnswerPages, ATapAndAnUpSwipeOnACardOpenThePagerOnIt) {
  showThreeBankAnswers();
  // Opening reports the selection to the delegate and stops the list from scrolling under the
  // pager; closing turns scrolling back on.
  openByTap(1);
  ASSERT_TRUE(pagerShown());
  EXPECT_EQ(pager().contentView()->currentPage(), 1);
  EXPECT_EQ(recorder->selected, std::vector<std::int64_t>{1});
  EXPECT_FALSE(listView().scrollView()->isScrollEnabled());
  pager().dismiss();
  RunLoop::main().advance(OCRDetailFullScreenShowController::kAnimationSeconds);
  ASSERT_FALSE(pagerShown());
  EXPECT_TRUE(listView().scrollView()->isScrollEnabled());

  const auto card = listView().detailContainViews()[1];
  // A point 300 down the card's centre line, in window coordinates, is swiped up 150 points, which
  // opens the pager just as a tap does.
  const CGPoint centre = card->convertPointToView(CGPointMake(card->bounds().size.width / 2, 300), window);
  UIEventSimulator::swipe(window, centre, CGPointMake(centre.x, centre.y - 150));
  RunLoop::main().advance(OCRDetailFullScreenShowController::kAnimationSeconds);
  ASSERT_TRUE(pagerShown());
  EXPECT_EQ(pager().contentView()->currentPage(), 1);
  EXPECT_EQ(recorder->selected, (std::vector<std::int64_t>{1, 1}));
}

TEST_F(AnswerPages, ThePagerOpensOnItsPagePagesAndClosesOntoTheList) {
  showThreeBankAnswers();
  listView().scrollView()->setContentOffset(CGPointMake(pageWidth(), 0));
  // No clock advance after the tap: the pager is already on index 1 and its label shows the
  // one-based "2", with the offset exactly one pager width and no scrolling.
  ASSERT_TRUE(UIEventSimulator::tapView(listView().detailContainViews()[1]));
  // At once: page 2 marked and shown, no scrolling.
  auto& content = *pager().contentView();
  EXPECT_EQ(content.tabTipView()->indexLabel()->text(), "2");
  const CGFloat pagerWidth = content.scrollViewContent()->frame().size.width;
  EXPECT_EQ(content.scrollViewContent()->contentOffset().x, pagerWidth);
  RunLoop::main().advance(OCRDetailFullScreenShowController::kAnimationSeconds);
  const CGRect screen = UIScreen::mainScreen()->bounds();
  EXPECT_DOUBLE_EQ(pager().titleView()->alpha(), 1);
  // The content frame leaves 64 points for the title bar and 60 for the bottom bar.
  EXPECT_EQ(pager().contentView()->frame(), CGRectMake(0, 64, screen.size.width, screen.size.height - 64 - 60));
  // Card 1 is q2, which is not collected. The title changes after the flick to q3, which was made
  // collected, so the button follows the current result's flag.
  EXPECT_EQ(pager().rightButton()->currentTitle(), "收藏");
  EXPECT_TRUE(pager().shareButton()->isHidden());

  // A flick to the third answer, which is collected.
  recorder->scrolledTo.clear();
  const CGPoint middle = CGPointMake(screen.size.width / 2, 300);
  // A 240-point leftward flick through the screen's middle; two simulated seconds let the
  // deceleration end.
  UIEventSimulator::swipe(window, CGPointMake(middle.x + 120, middle.y), CGPointMake(middle.x - 120, middle.y));
  RunLoop::main().advance(2);
  EXPECT_EQ(content.currentPage(), 2);
  EXPECT_EQ(content.tabTipView()->indexLabel()->text(), "3");
  EXPECT_EQ(pager().rightButton()->currentTitle(), "取消收藏");
  // The delegate hears the pager's page change exactly once, as {2}.
  EXPECT_EQ(recorder->scrolledTo, std::vector<std::int64_t>{2});

  // The close button: the list is on the third card at once.
  auto close = std::dynamic_pointer_cast<UIButton>(pager().titleView()->subviews().front());
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(UIEventSimulator::tapView(close));
  // The list's offset and page follow the pager at once, before the closing animation runs.
  EXPECT_EQ(listView().scrollView()->contentOffset().x, 2 * pageWidth());
  EXPECT_EQ(list->currentPage(), 2);
  EXPECT_EQ(recorder->scrolledTo.back(), 2);
  RunLoop::main().advance(OCRDetailFullScreenShowController::kAnimationSeconds);
  EXPECT_FALSE(pagerShown());
  // The blurred background is released once the pager has closed.
  EXPECT_EQ(pager().backgroundImage(), nullptr);
}

TEST_F(AnswerPages, CollectingLoggedOutLogsInThenCollectsWithoutASecondTap) {
  // envelope(0) is the success reply; the failure test uses -1 and gets an alert.
  server.route("GET", "/mobile/addMark.json", Reply::json(envelope(0)));
  showThreeBankAnswers();
  openByTap(0);
  ASSERT_TRUE(UIEventSimulator::tapView(pager().rightButton()));
  RunLoop::main().advance(0.1);
  EXPECT_EQ(toastsSaying("请先登录哦！"), 1u);
  // A logged-out tap shows the login toast once, presents the login screen and sends no request.
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(navigation->presentedViewController());
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(server.requestsTo("/mobile/addMark.json").empty());

  routeLogin();
  routeMyInfo();
  bool done = false;
  UserCenter::myUserCenter()->login(kAccount, kDigest,
                                    [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done && UserCenter::myUserCenter()->isLoggedIn(); }));
  login->dismiss();
  // Only the login and the closing of the login screen happen here; the collect request then goes
  // out by itself. The wait ends when the title turns to the one for a collected answer.
  ASSERT_TRUE(waitFor([&] { return pager().rightButton()->currentTitle() == "取消收藏"; }));
  const auto sent = server.requestsTo("/mobile/addMark.json");
  ASSERT_EQ(sent.size(), 1u);
  // Exactly one request, carrying the first card's id as sysQaId.
  EXPECT_EQ(sent.front().queryParam("sysQaId"), "q1");
  // The model the result screen shares is marked.
  EXPECT_TRUE(std::dynamic_pointer_cast<SystemQuestion>(list->allResults()[0])->collected);
}

TEST_F(AnswerPages, CollectingWithoutIdOrAgainstAFailureAlerts) {
  routeLogin();
  routeMyInfo();
  bool done = false;
  UserCenter::myUserCenter()->login(kAccount, kDigest,
                                    [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done && UserCenter::myUserCenter()->isLoggedIn(); }));
  server.route("GET", "/mobile/addMark.json", Reply::json(envelope(-1)));
  // Card 0 is a SystemQuestion with no id and card 2 is a plain KVCObject; only cards 0 and 1 are
  // used.
  showList({std::make_shared<SystemQuestion>(), bankQuestion("q2"), std::make_shared<KVCObject>()});
  openByTap(0);
  ASSERT_TRUE(UIEventSimulator::tapView(pager().rightButton()));
  RunLoop::main().advance(0.5);
  // An empty id raises an alert before any request is sent.
  EXPECT_EQ(alertTitle(), "问题ID为空！");
  EXPECT_TRUE(server.requestsTo("/mobile/addMark.json").empty());
  // The alert is dismissed so that the next alertTitle check starts from no alert.
  KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(0);
  RunLoop::main().advance(0.5);

  // The page is changed in code rather than by a swipe, so the collect button is refreshed by hand
  // for card 1.
  pager().contentView()->setCurrentPage(1);
  pager().updateCollectButton();
  ASSERT_TRUE(UIEventSimulator::tapView(pager().rightButton()));
  ASSERT_TRUE(waitFor([&] { return !alertTitle().empty(); }));
  // On a failure reply the alert shows the reply's detail, and both the button title and the
  // shared model stay uncollected.
  EXPECT_EQ(alertTitle(), "d");  // the reply's detail
  EXPECT_EQ(pager().rightButton()->currentTitle(), "收藏");
  EXPECT_FALSE(std::dynamic_pointer_cast<SystemQuestion>(list->allResults()[1])->collected);
}

TEST_F(AnswerPages, AnAdoptedRecordHasNoBottomBarAndAdoptingHidesItAtOnce) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  {
    SCOPED_TRACE("adopted before");
    showThreeBankAnswers(true);
    openByTap(0);
    // An adopted record has no bottom bar, so the content runs from 64 down to the screen's
    // bottom.
    EXPECT_EQ(pager().buttomView(), nullptr);
    EXPECT_EQ(pager().contentView()->frame(), CGRectMake(0, 64, screen.size.width, screen.size.height - 64));
    pager().dismiss();
    RunLoop::main().advance(1);
    // The first list's view is removed so the second list's views are the only ones in the screen
    // controller.
    list->view()->removeFromSuperview();
  }
  SCOPED_TRACE("adopted in the pager");
  showThreeBankAnswers(false);
  openByTap(0);
  ASSERT_NE(pager().buttomView(), nullptr);
  EXPECT_FALSE(pager().buttomView()->isHidden());
  auto barButton = [&](const std::string& title) {
    std::shared_ptr<UIView> found;
    for (const auto& v : pager().buttomView()->subviews()) {
      if (auto b = std::dynamic_pointer_cast<UIButton>(v); b && b->currentTitle() == title) found = b;
    }
    return found;
  };

  // Asking others closes the pager first, then posts.
  bool shownWhenAsked = true;
  // The observer samples the title bar's alpha when the notification arrives. A value of 0 shows
  // the pager had already started closing before the post.
  const auto asked = NotificationCenter::defaultCenter()->addObserver(
      kOCRAskOthersNotification, nullptr,
      [&](const Notification&) { shownWhenAsked = pager().titleView()->alpha() > 0; });
  ASSERT_TRUE(UIEventSimulator::tapView(barButton("问学霸")));
  NotificationCenter::defaultCenter()->removeObserver(asked);
  EXPECT_FALSE(shownWhenAsked);
  RunLoop::main().advance(1);
  EXPECT_FALSE(pagerShown());

  openByTap(0);
  int adopted = 0;
  const auto token = NotificationCenter::defaultCenter()->addObserver(kOCRAdoptAnswersNotification, nullptr,
                                                                      [&](const Notification&) { ++adopted; });
  ASSERT_TRUE(UIEventSimulator::tapView(barButton("采纳答案")));
  NotificationCenter::defaultCenter()->removeObserver(token);
  EXPECT_EQ(adopted, 1);
  EXPECT_TRUE(pager().buttomView()->isHidden());
  EXPECT_TRUE(pager().isHadAdopted());
  EXPECT_TRUE(pagerShown());
  // The pager and its pages now end exactly at the screen's bottom, neither
  // short of it nor past it.
  const auto bottomOf = [&](const std::shared_ptr<UIView>& view) {
    // Bottoms are compared in window coordinates, so the pager's frame and each page's frame
    // inside it are both checked against the screen height.
    return CGRectGetMaxY(view->convertRectToView(view->bounds(), window));
  };
  const auto& pages = pager().contentView()->scrollViewContent();
  EXPECT_DOUBLE_EQ(bottomOf(pages), screen.size.height);
  for (const auto& page : pages->subviews()) EXPECT_DOUBLE_EQ(bottomOf(page), screen.size.height);
  // And so again when it is closed and opened once more.
  pager().dismiss();
  RunLoop::main().advance(1);
  // After reopening, the layout still has no bar, so the adoption is remembered across a close.
  openByTap(0);
  EXPECT_DOUBLE_EQ(bottomOf(pages), screen.size.height);
}

TEST_F(AnswerPages, TheHiddenShareButtonOffersTheAnswersSharePage) {
  registerSettingsScreens();
  // The hybrid controller's shell navigation is pointed at this fixture's navigation controller so
  // the share screen has something to be presented on. It is cleared straight after.
  KXHybridViewController::Navigation shell;
  shell.mainNavigationController = [this] { return navigation; };
  KXHybridViewController::setNavigation(shell);
  auto question = bankQuestion("q2");
  // The question's type is 3, which shows up as type=3 in every share link below.
  question->type = 3;
  showList({bankQuestion("q1"), question, bankQuestion("q3")});
  openByTap(1);
  ASSERT_TRUE(pager().shareButton()->isHidden());
  // The share button stays hidden, but its touch-up action still presents the share screen.
  pager().shareButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_NE(std::dynamic_pointer_cast<SoftwareShareViewController>(navigation->presentedViewController()), nullptr);
  KXHybridViewController::setNavigation({});

  const std::string sentence = "快看，我在Kelvo轻轻地拍摄了一道题，马上搜出了答案。";
  struct Row {
    const char* name;
    std::int32_t type;
    std::string title;
    bool textHasLink;
  };
  // Share types 4, 1 and 3. Each link carries s=17_<type>_4 and k=q2. Only type 1 appends the link
  // to the text, and only type 4 uses the sentence as its title.
  const Row rows[] = {
      {"WeChat timeline", 4, sentence, false},
      {"Sina Weibo", 1, "Kelvo作业", true},
      {"QQ", 3, "Kelvo作业", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const UserShareObject share = pager().sharePayload(r.type);
    const std::string link = server.baseUrl() + "/jst/sysQa?qId=q2&type=3&s=17_" + std::to_string(r.type) + "_4&k=q2";
    EXPECT_EQ(share.shareUrl, link);
    EXPECT_EQ(share.shareTitle, r.title);
    EXPECT_EQ(share.shareText, r.textHasLink ? sentence + " " + link : sentence);
    EXPECT_EQ(share.shareKey, "q2");
    // Each payload's picture decodes from its data at 120 by 120 points.
    const auto picture = UIImage::imageWithData(share.imageData);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), CGSizeMake(120, 120));
  }
}

TEST_F(AnswerPages, OverTheBlurredScreenTheCardsShowTheirAnswers) {
  showThreeBankAnswers();
  // The screen is captured before opening, as the reference for the blur's brightness and for the
  // sharp edge.
  const auto screenShot = testing::renderView(screenController->view(), 2);
  openByTap(0);
  const auto background = pager().backgroundView()->image();
  ASSERT_NE(background, nullptr);
  // Drawn at the background's own (smaller) scale, it covers the screen.
  EXPECT_EQ(background->size(), screenController->view()->bounds().size);
  const CGImageRef blurred = background->CGImage();
  const CGFloat scale = background->scale();
  const auto atPoint = [&](CGFloat x, CGFloat y) {
    return blurred->pixelAt(static_cast<std::size_t>(x * scale), static_cast<std::size_t>(y * scale));
  };
  // The mean colour (its brightness: the saturation factor moves the
  // channels apart) is kept; the edge under the blue block is softened.
  auto mean = [](const CGImageRef& image) {
    double sum = 0;
    for (std::size_t y = 0; y < image->height(); y += 3) {
      for (std::size_t x = 0; x < image->width(); x += 3) {
        const CGPixel p = image->pixelAt(x, y);
        sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
      }
    }
    return sum / static_cast<double>(((image->height() + 2) / 3) * ((image->width() + 2) / 3));
  };
  EXPECT_NEAR(mean(blurred), mean(screenShot), 4);
  // In the 2× screenshot the block's edge is row 94 × 2 = 188; rows 187 and 180 are both inside
  // the block and equal, so the edge starts out sharp.
  const std::size_t edge = static_cast<std::size_t>(kListTop * 2);
  EXPECT_EQ(screenShot->pixelAt(20, edge - 1).r, screenShot->pixelAt(20, edge - 8).r);  // sharp before
  // Samples 1.5 points either side of the edge. A red difference above 10 shows the edge is still
  // there; below 200 shows it has been softened.
  const int above = atPoint(10, kListTop - 1.5).r, below = atPoint(10, kListTop + 1.5).r;
  EXPECT_GT(below - above, 10);
  EXPECT_LT(below - above, 200);

  // Dark pixels in a band 27 to 200 points below the pager content's top show the answer text
  // drawn over the blurred background.
  const auto shown = testing::renderView(window, 2);
  const CGRect card = pager().contentView()->frame();
  const auto dark = testing::countPixels(shown, 0, static_cast<std::size_t>((card.origin.y + 27) * 2), shown->width(),
                                         static_cast<std::size_t>((card.origin.y + 200) * 2), testing::isDark);
  EXPECT_GT(dark, 200u);
}

// The bundle's page template with the handler's entries: a bank question
// and a user question whose text holds markup that would end a script.
TEST_F(AnswerPages, TheBundledPagesShowEachKindInFullAndLoadPicturesOnRequest) {
  // The server's texts carry markup: a line break and a picture of its own.
  Reply picture = Reply::text("", "image/png");
  // The bundle's icon bytes are served as image/png at /pic/q.png, so the question's absolute
  // picture has a real image behind it.
  const auto png = Files::read(Bundle::mainBundle()->pathForResource("image_share_icon", "png"));
  ASSERT_TRUE(png.ok());
  picture.body.assign(png->begin(), png->end());
  server.route("GET", "/pic/q.png", picture);
  const std::string question = "1+1= ?<br><img src=\"" + server.url("/pic/q.png") + "\">";
  // Markup that must run nothing: a picture with a handler and no usable
  // address, a script, a frame, a form and a script address; the text
  // formatting among it stays.
  const std::string hostile =
      "问：<b>粗</b> 与 <img src=x onerror=\"window.ran=1\"><script>window.ran=2</script>"
      "<iframe src=\"javascript:window.ran=3\"></iframe><form><input></form>"
      "<a href=\"javascript:window.ran=4\">链接</a> 结束"
      "<table><tr><td colspan=\"2\" align=\"center\">表</td></tr></table>";
  const Value entries = Value::array(
      {Value{{"type", 0}, {"data", {{"id", "b1"}, {"question", question}, {"answers", "x=3"}, {"analysis", "移项得 x=3"}}}},
       Value{{"type", 1}, {"qId", "u2"}, {"content", hostile}, {"qImg", "image_share_icon.png"}, {"answer", "先画图"}}});
  list = OCRResultPreviewListController::initWithParentController(screenController, false);
  list->setDelegate(recorder);
  list->setContents(OCRSearchDataSourceAndHandler::htmlStringWithDatas(entries));
  // The second result is a UserQuestion, matching the type 1 entry.
  list->setAllResults({bankQuestion("b1"), std::make_shared<UserQuestion>()});
  list->setFrame(CGRectMake(0, kListTop, screenController->view()->bounds().size.width, kListHeight));
  screenController->view()->addSubview(list->view());
  list->beginAppearanceTransition(true, false);
  list->endAppearanceTransition();
  const auto& pages = listView().detailViews();
  ASSERT_EQ(pages.size(), 2u);
  auto eval = [&](std::size_t i, const std::string& script) {
    return pages[i]->stringByEvaluatingJavaScriptFromString(script);
  };
  // textContent of #card collects every text node, so any tag left as literal text would show up
  // here as '<'.
  auto text = [&](std::size_t i) { return eval(i, "document.getElementById('card').textContent"); };
  ASSERT_TRUE(waitFor([&] { return text(0).find("移项得 x=3") != std::string::npos; }));
  // The question is two lines, the second its picture; no tag shows as text.
  EXPECT_EQ(eval(0, "document.querySelector('#card .text').innerText.split('\\n')[0]"), "1+1= ?");
  EXPECT_EQ(eval(0, "String(document.querySelectorAll('#card .text br').length)"), "1");
  EXPECT_EQ(text(0).find('<'), std::string::npos) << text(0);
  // Its picture loads through the lazy load, from the server.
  ASSERT_TRUE(waitFor([&] { return eval(0, "String(document.querySelector('#card .text img').naturalWidth)") == "120"; }));
  EXPECT_EQ(server.requestsTo("/pic/q.png").size(), 1u);

  ASSERT_TRUE(waitFor([&] { return text(1).find("先画图") != std::string::npos; }));
  EXPECT_NE(text(1).find("粗"), std::string::npos);
  EXPECT_NE(text(1).find("链接 结束"), std::string::npos);
  EXPECT_EQ(text(1).find('<'), std::string::npos) << text(1);
  // The <b> formatting survives while script, iframe, form, input, link and onerror elements are
  // all gone.
  EXPECT_EQ(eval(1, "String(document.querySelectorAll('#card b').length)"), "1");
  EXPECT_EQ(eval(1, "String(document.querySelectorAll('#card script, #card iframe, #card form, #card input, #card a, "
                    "#card [onerror]').length)"),
            "0");
  // A table keeps its cells' spans and alignment.
  EXPECT_EQ(eval(1, "document.querySelector('#card td').getAttribute('colspan') + ' ' + "
                    "document.querySelector('#card td').getAttribute('align')"),
            "2 center");
  // The user's picture came; the hostile one has no address at all.
  EXPECT_TRUE(waitFor([&] { return eval(1, "String(document.querySelectorAll('img')[1].naturalWidth)") == "120"; }));
  // There are exactly two images: the one from the hostile text first, with neither src nor
  // data-src, and the user's qImg second.
  EXPECT_EQ(eval(1, "String(document.querySelectorAll('img').length)"), "2");
  EXPECT_EQ(eval(1, "String(document.querySelector('img').hasAttribute('src') || "
                    "document.querySelector('img').hasAttribute('data-src'))"),
            "false");
  // window.ran is still undefined, so none of the four ways in the text set it.
  EXPECT_EQ(eval(1, "typeof window.ran"), "undefined");
  // A tap on the picture asks for the big picture viewer with its address.
  pages[1]->evaluateWithoutResult("document.querySelectorAll('img')[1].click();");
  auto viewer = [&] { return std::dynamic_pointer_cast<ImagePreView>(screenController->view()->subviews().back()); };
  ASSERT_TRUE(waitFor([&] { return viewer() != nullptr; }));
  const std::string url = viewer()->imageURL().value_or("");
  // The length check comes first so that the substr below cannot start before the beginning; the
  // viewer's address ends with the icon's file name.
  ASSERT_GT(url.size(), std::string("/image_share_icon.png").size());
  EXPECT_EQ(url.substr(url.size() - std::string("/image_share_icon.png").size()), "/image_share_icon.png");
}

}  // namespace
}  // namespace kelvo
