// A gesture's timing is the phone's, on the host's clock: whatever the
// processor does between its touches, a tap, a swipe, a drag, a scroll and
// a pull stay what they are, and a long press is one when held long enough.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostClock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UIPanGestureRecognizer.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UISwipeGestureRecognizer.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo::host {
namespace {

using S = UIGestureRecognizerState;

// What the screen heard, in order, and where its list stood.
struct Heard : UIScrollViewDelegate {
  std::vector<std::string> gestures;
  CGFloat highestPull = 0;  // the most the list's top was pulled down
  void scrollViewDidScroll(UIScrollView& scrollView) override {
    highestPull = std::max(highestPull, -scrollView.contentOffset().y);
  }
};

// A screen of four strips, each watched as a phone's screens watch theirs,
// every one also for a long press (a row's menu): a row that opens on a
// tap, a strip that takes a left swipe, one that is dragged, and a list
// whose rows take a long press.
struct Screen {
  std::shared_ptr<UIView> root = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UIScrollView> list = UIScrollView::create(CGRectMake(0, 300, 320, 180));
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();

  Screen() {
    auto strip = [&](CGFloat y) {
      auto view = UIView::create(CGRectMake(0, y, 320, 100));
      root->addSubview(view);
      return view;
    };
    auto row = strip(0), swiped = strip(100), dragged = strip(200);
    row->addGestureRecognizer(UITapGestureRecognizer::create(nullptr, [this](UIGestureRecognizer&) {
      heard->gestures.push_back("tap");
    }));
    auto swipe = UISwipeGestureRecognizer::create(nullptr, [this](UIGestureRecognizer&) {
      heard->gestures.push_back("swipe");
    });
    swipe->setDirection(UISwipeGestureRecognizerDirectionLeft);
    swiped->addGestureRecognizer(swipe);
    dragged->addGestureRecognizer(UIPanGestureRecognizer::create(nullptr, [this](UIGestureRecognizer& g) {
      if (g.state() == S::Ended) heard->gestures.push_back("drag");
    }));
    list->setContentSize(CGSizeMake(320, 1000));
    list->setDelegate(heard);
    root->addSubview(list);
    auto listRow = UIView::create(CGRectMake(0, 0, 320, 1000));
    list->addSubview(listRow);
    for (const auto& view : {row, swiped, dragged, listRow}) {
      view->addGestureRecognizer(UILongPressGestureRecognizer::create(nullptr, [this](UIGestureRecognizer& g) {
        if (g.state() == S::Began) heard->gestures.push_back("long press");
      }));
    }
  }
};

struct GestureCase {
  const char* name;
  std::function<void(const std::shared_ptr<UIView>& root)> gesture;
  std::vector<std::string> heard;
  CGFloat listOffset;     // where the list comes to rest
  CGFloat pulledAtLeast;  // how far its top came down under the finger
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class GestureTime : public ::testing::TestWithParam<GestureCase> {
 protected:
  void SetUp() override { installClock(std::make_shared<HostClock>()); }
  void TearDown() override {
    // The list's indicator fades out on its own time.
    RunLoop::main().runUntil([] { return RunLoop::main().pendingCountForTesting() == 0; }, 5);
    UIEventSimulator::resetForTesting();
    installClock(std::make_shared<RealClock>());
  }
};

// The main thread kept a second on the first turn after the gesture's
// first touch, as a screen's first layout keeps it on a loaded machine.
void holdTheMainThreadOnItsNextTurn() {
  RunLoop::main().post([] { std::this_thread::sleep_for(std::chrono::seconds(1)); });
}

TEST_P(GestureTime, AGestureStaysItselfWhenTheMainThreadIsHeldBetweenItsTouches) {
  const GestureCase& c = GetParam();
  Screen screen;
  holdTheMainThreadOnItsNextTurn();
  c.gesture(screen.root);
  RunLoop::main().runUntil([&] { return !screen.list->isDecelerating(); }, 5);
  EXPECT_EQ(screen.heard->gestures, c.heard);
  EXPECT_NEAR(screen.list->contentOffset().y, c.listOffset, 1);
  EXPECT_GE(screen.heard->highestPull, c.pulledAtLeast);
}

INSTANTIATE_TEST_SUITE_P(
    HostGestures, GestureTime,
    ::testing::Values(
        GestureCase{"tap", [](const auto& root) { UIEventSimulator::tapAtPoint(root, {160, 50}); }, {"tap"}, 0, 0},
        GestureCase{"swipe",
                    [](const auto& root) { UIEventSimulator::swipe(root, {260, 150}, {60, 150}); },
                    {"swipe"},
                    0,
                    0},
        GestureCase{"drag",
                    [](const auto& root) { UIEventSimulator::drag(root, {60, 250}, {260, 250}); },
                    {"drag"},
                    0,
                    0},
        GestureCase{"scroll",
                    [](const auto& root) { UIEventSimulator::stroke(root, {160, 450}, {160, 330}); },
                    {},
                    120,
                    0},
        GestureCase{"pull",
                    [](const auto& root) { UIEventSimulator::drag(root, {160, 310}, {160, 470}); },
                    {},
                    0,
                    40},
        GestureCase{"long_press",
                    [](const auto& root) { UIEventSimulator::longPress(root, {160, 50}, 1.0); },
                    {"long press"},
                    0,
                    0}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::host
