// The result cells, loaded from their interface files into a window and
// driven by taps on the manual clock: the fake progress, the buttons'
// notifications and callback, the answer list slot and the page indicator.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "photosearch/result/KXTabTipView.h"
#include "photosearch/result/OCRAnswersCell.h"
#include "photosearch/result/OCRHistoryAnswersCell.h"
#include "photosearch/result/OCRNetErrorCell.h"
#include "photosearch/result/OCRNoAnswerCell.h"
#include "photosearch/result/OCRResultLoadingView.h"
#include "photosearch/result/OCRResultNotifications.h"
#include "photosearch/result/OCRWaitingCell.h"
#include "photosearch/result/PhotoSearchResultRegistration.h"
#include "photosearch/result/WaitingTimer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "support/GoldenPicture.h"
#include "support/PixelTesting.h"

namespace kelvo {
namespace {

// Loads the nib and returns its first top-level object as a Cell, or null when the nib yields no
// objects or the first one is not a Cell.
template <typename Cell>
std::shared_ptr<Cell> loadCell(const char* nib) {
  auto objects = loadNibNamed(nib, nullptr);
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(objects.front());
}

// The first view under `root` for which `test` holds, depth first.
std::shared_ptr<UIView> findView(const std::shared_ptr<UIView>& root,
                                 const std::function<bool(const std::shared_ptr<UIView>&)>& test) {
  // The root is tested before its subviews, and subviews in their stored order, so the earliest
  // match in that order wins.
  if (test(root)) return root;
  for (const auto& sub : root->subviews()) {
    if (auto found = findView(sub, test)) return found;
  }
  return nullptr;
}

// Matches a button by its current title and a label by its text, exactly; no other kind of view
// ever matches.
std::shared_ptr<UIView> viewShowing(const std::shared_ptr<UIView>& root, const std::string& text) {
  return findView(root, [&](const std::shared_ptr<UIView>& v) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(v)) return button->currentTitle() == text;
    if (auto label = std::dynamic_pointer_cast<UILabel>(v)) return label->text() == text;
    return false;
  });
}

// Each test gets a manual clock, the registered result views, a visible key window, and observers
// that count each of the four cell notifications by name in `posted`.
class ResultCells : public ::testing::Test {
 protected:
  ResultCells() {
    clock = installManualClock();
    registerPhotoSearchResultViews();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    for (const char* name : {kOCRTakePhotoAgainNotification, kOCRTakePhotoTutorialNotification,
                             kOCRAskOthersNotification, kOCRAdoptAnswersNotification}) {
      // The observer captures `this`, which is why the destructor removes every token; its
      // expectations also require each post to carry no object and a null userInfo.
      tokens.push_back(NotificationCenter::defaultCenter()->addObserver(name, nullptr, [this](const Notification& n) {
        ++posted[n.name];
        EXPECT_FALSE(n.object.has_value());
        EXPECT_TRUE(n.userInfo().is_null());
      }));
    }
  }
  // Observers go first, because they capture the fixture; the event simulator is reset so tap
  // state does not carry into the next test.
  ~ResultCells() override {
    for (auto token : tokens) NotificationCenter::defaultCenter()->removeObserver(token);
    UIEventSimulator::resetForTesting();
  }

  void show(const std::shared_ptr<UIView>& cell) {
    // Iterates a copy, since each removeFromSuperview changes the window's own subview list; the
    // window then holds only `cell`.
    for (const auto& v : std::vector<std::shared_ptr<UIView>>(window->subviews())) v->removeFromSuperview();
    window->addSubview(cell);
  }
  std::string percentShown(const OCRWaitingCell& cell) const { return cell.loadingView()->progressLabel()->text(); }

  std::shared_ptr<ManualClock> clock;
  std::shared_ptr<UIWindow> window;
  std::vector<ObserverToken> tokens;
  std::map<std::string, int> posted;
};

TEST_F(ResultCells, TheWaitingCellShowsTheFakeProgressOnTheClock) {
  auto cell = loadCell<OCRWaitingCell>(OCRWaitingCell::kNibName);
  ASSERT_NE(cell, nullptr);
  show(cell);
  auto timer = WaitingTimer::create();
  cell->initWithTimer(timer, "正在为你搜索答案");
  EXPECT_EQ(cell->tipLabel->text(), "正在为你搜索答案");
  EXPECT_EQ(percentShown(*cell), "0%");
  const auto& picture = cell->loadingView()->loadingGifImageView();
  EXPECT_TRUE(picture->isAnimating());
  EXPECT_EQ(picture->animationImages().size(), 4u);
  EXPECT_DOUBLE_EQ(picture->animationDuration(), 0.6);

  // A tick falls due every 0.2 s: the 37th at 7.4 s.
  RunLoop::main().advance(7.4 + 1e-6);
  // The extra microsecond puts the clock just past the 37th tick, and each tick adds one percent.
  EXPECT_EQ(percentShown(*cell), "37%");
  // This brings the clock to 19.8 s, 99 ticks, where the progress holds: the animation stops and
  // the timer is dropped.
  RunLoop::main().advance(19.8 - 7.4);
  EXPECT_EQ(percentShown(*cell), "99%");
  EXPECT_FALSE(picture->isAnimating());
  EXPECT_EQ(timer->timer(), nullptr);
  // Time alone never takes the progress past 99%; only stop() shows 100%.
  RunLoop::main().advance(30);
  EXPECT_EQ(percentShown(*cell), "99%");

  // Configured again: the same loading view, from 0 again.
  const auto loadingView = cell->loadingView();
  // Configuring again with the same timer keeps the loading view and restarts the count and the
  // animation.
  cell->initWithTimer(timer, "再等一下");
  EXPECT_EQ(cell->loadingView(), loadingView);
  EXPECT_EQ(percentShown(*cell), "0%");
  EXPECT_TRUE(picture->isAnimating());
  // One second is 5 ticks at 0.2 s each, so 5%.
  RunLoop::main().advance(1 + 1e-6);
  EXPECT_EQ(percentShown(*cell), "5%");

  // stop() jumps straight to 100% and ends the animation; the later advance changes nothing.
  timer->stop();
  EXPECT_EQ(percentShown(*cell), "100%");
  EXPECT_FALSE(picture->isAnimating());
  RunLoop::main().advance(5);
  EXPECT_EQ(percentShown(*cell), "100%");
}

TEST_F(ResultCells, EachButtonPostsItsNotificationOnce) {
  // Each row names a nib, the visible text of one of its controls, and the one notification a tap
  // on it must post.
  struct Row {
    const char* nib;
    const char* control;
    const char* notification;
  };
  const Row rows[] = {
      {OCRAnswersCell::kNibName, "采纳答案", kOCRAdoptAnswersNotification},
      {OCRAnswersCell::kNibName, "问学霸", kOCRAskOthersNotification},
      {OCRNoAnswerCell::kNibName, "重新拍照", kOCRTakePhotoAgainNotification},
      {OCRNoAnswerCell::kNibName, "问学霸", kOCRAskOthersNotification},
      {OCRNoAnswerCell::kNibName, "怎样拍出好照片？", kOCRTakePhotoTutorialNotification},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.nib) + " " + r.control);
    // Cleared per row, so each row's map holds only the posts caused by its own tap.
    posted.clear();
    auto cell = loadNibNamed(r.nib, nullptr).front();
    show(std::dynamic_pointer_cast<UIView>(cell));
    // The control is found by its visible text anywhere in the window, not by an outlet.
    auto control = viewShowing(window, r.control);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(UIEventSimulator::tapView(control));
    // Runs the loop for half a second before counting, so posts made after the tap are counted
    // too.
    RunLoop::main().advance(0.5);
    // Exactly one post of the row's notification and none of the other three.
    EXPECT_EQ(posted, (std::map<std::string, int>{{r.notification, 1}}));
  }
}

TEST_F(ResultCells, TheErrorButtonRunsItsCallbackAndWithoutOneNothing) {
  auto cell = loadCell<OCRNetErrorCell>(OCRNetErrorCell::kNibName);
  ASSERT_NE(cell, nullptr);
  show(cell);
  int runs = 0;
  cell->initWithTip("网络不给力，请检查网络", "重新上传", [&] { ++runs; });
  EXPECT_EQ(cell->tipLabel->text(), "网络不给力，请检查网络");
  ASSERT_TRUE(UIEventSimulator::tapView(cell->sureButton));
  EXPECT_EQ(runs, 1);

  // With a null callback the tap still succeeds but does nothing: `runs` stays 1 and none of the
  // four notifications is posted.
  cell->initWithTip("网络不给力", "重试", nullptr);
  EXPECT_EQ(cell->sureButton->currentTitle(), "重试");
  ASSERT_TRUE(UIEventSimulator::tapView(cell->sureButton));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(posted.empty());
}

TEST_F(ResultCells, ASecondAnswerViewReplacesTheFirst) {
  // `put` installs an answer view in the cell; `holder` returns the view that should contain it,
  // the middle view for the answers cell and the bottom view for the history cell.
  struct Row {
    const char* nib;
    std::function<void(const std::shared_ptr<KVCObject>&, const std::shared_ptr<UIView>&)> put;
    std::function<std::shared_ptr<UIView>(const std::shared_ptr<KVCObject>&)> holder;
  };
  const Row rows[] = {
      {OCRAnswersCell::kNibName,
       [](const auto& c, const auto& v) { std::dynamic_pointer_cast<OCRAnswersCell>(c)->setOCRAnswerView(v); },
       [](const auto& c) { return std::dynamic_pointer_cast<OCRAnswersCell>(c)->middleView; }},
      {OCRHistoryAnswersCell::kNibName,
       [](const auto& c, const auto& v) { std::dynamic_pointer_cast<OCRHistoryAnswersCell>(c)->setOCRAnswerView(v); },
       [](const auto& c) { return std::dynamic_pointer_cast<OCRHistoryAnswersCell>(c)->bottomView; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nib);
    auto cell = loadNibNamed(r.nib, nullptr).front();
    auto first = UIView::create(CGRectMake(0, 0, 100, 100));
    auto second = UIView::create(CGRectMake(0, 0, 100, 100));
    r.put(cell, first);
    r.put(cell, second);
    std::vector<std::shared_ptr<UIView>> tagged;
    // Tag 999 marks the installed answer view among the holder's subviews.
    for (const auto& v : r.holder(cell)->subviews()) {
      if (v->tag() == 999) tagged.push_back(v);
    }
    // After two installs only the second carries the tag, and the first has been taken out of its
    // superview.
    EXPECT_EQ(tagged, std::vector<std::shared_ptr<UIView>>{second});
    EXPECT_EQ(first->superview(), nullptr);
  }
}

TEST_F(ResultCells, TheAnswersIndicatorHasFivePositionsCentredOnTop) {
  auto cell = loadCell<OCRAnswersCell>(OCRAnswersCell::kNibName);
  ASSERT_NE(cell, nullptr);
  const auto& tip = cell->tabTipView();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->counts(), 5);
  EXPECT_EQ(tip->superview(), cell->topView);
  const CGRect top = cell->topView->bounds();
  // The 90 by 18 indicator is centred in the top view's bounds: for bounds of 300 by 40 the origin
  // would be (105, 11).
  EXPECT_EQ(tip->frame(), CGRectMake((top.size.width - 90) / 2, (top.size.height - 18) / 2, 90, 18));
}

TEST_F(ResultCells, TheCellsDrawTheBundlesPictures) {
  auto waiting = loadCell<OCRWaitingCell>(OCRWaitingCell::kNibName);
  waiting->initWithTimer(WaitingTimer::create(), "正在为你搜索答案");
  // Advanced to 37% so that the progress label has a percentage to draw.
  RunLoop::main().advance(7.4 + 1e-6);
  auto answers = loadCell<OCRAnswersCell>(OCRAnswersCell::kNibName);
  // Blue here is a blue channel above 200 with a red channel below 80.
  const auto blue = [](const CGPixel& p) { return p.b > 200 && p.r < 80; };
  // The buttons' readable green, #2b8a57.
  const auto green = [](const CGPixel& p) {
    // Each channel must lie within 23 of the target on either side.
    return std::abs(p.r - 0x2b) < 24 && std::abs(p.g - 0x8a) < 24 && std::abs(p.b - 0x57) < 24;
  };
  const auto waitingPicture = testing::renderView(waiting, 2);
  const auto answersPicture = testing::renderView(answers, 2);
  // The loading frame and its percentage, in the loading view's top 35 points.
  EXPECT_GT(testing::countPixels(waitingPicture, 0, 40, waitingPicture->width(), 40 + 70, blue), 300u);
  // The adopt and ask buttons' green, at the bottom.
  const auto bottom = answersPicture->height() - 120;
  // Counts green pixels in the bottom 120 rows of the rendered answers cell, across its full
  // width.
  EXPECT_GT(testing::countPixels(answersPicture, 0, bottom, answersPicture->width(), answersPicture->height(), green),
            20000u);
}

// The marker's centre on the position's centre, with the page's number.
TEST(KXTabTipView, TheMarkerStaysOnTheNearestDotAndTellsTheRealPage) {
  // Five dots in a 90 by 18 view put each dot's centre 18 points after the previous one, starting
  // at 9.
  auto tip = KXTabTipView::viewWithNums(5);
  EXPECT_EQ(tip->frame(), CGRectMake(0, 0, 90, 18));
  ASSERT_EQ(tip->normalViewArr().size(), 5u);
  EXPECT_EQ(tip->highLightView()->frame().size, CGSizeMake(14, 14));
  struct Row {
    std::int64_t index;
    std::size_t dot;  // 1-based
    const char* shown;
  };
  // Indexes past the last dot clamp to dot 5 but still show index + 1; a negative index clamps to
  // dot 1 and shows "1".
  const Row rows[] = {
      {0, 1, "1"}, {2, 3, "3"},  {4, 5, "5"}, {5, 5, "6"},  // a sixth answer: the last dot, its real number
      {7, 5, "8"}, {-1, 1, "1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    tip->goIndex(r.index);
    const CGPoint centre = tip->highLightView()->center();
    // For dot 3 the expected centre is 18 * 2 + 9 = 45 across and 9 down.
    EXPECT_EQ(centre, CGPointMake(18 * (static_cast<CGFloat>(r.dot) - 1) + 9, 9));
    EXPECT_EQ(tip->indexLabel()->text(), r.shown);
    // The test expects currentIndex() to read 0 after every goIndex call, whatever index was
    // passed.
    EXPECT_EQ(tip->currentIndex(), 0);
  }
}

}  // namespace
}  // namespace kelvo
