/*
 * Tests the hall's shop-message ticker handler and ticker view against the fixture server, with a
 * settable clock and scripted random draws. Each test fetches settings for daily showings, lines
 * per showing, delay and per-line duration, and routes a message pool of a given size. It then
 * builds the handler over a screen, a top constraint and the ticker. appear() asks the handler to
 * try a showing and waits for any pool request. Advancing past the delay shows lines, and the
 * constraint constant moves between −24 (parked above the view) and 0 (in view). A last test
 * checks the single line's sentences and colours.
 */
#include "shell/hall/MainViewShopMsgScrollHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIViewController.h"
#include "shell/hall/HallOverLoopback.h"
#include "shell/hall/ShopMsgScrollView.h"
#include "shell/hall/ShopMsgSingleView.h"
#include "shell/hall/ShopScrollMsgShowTimeRegister.h"
#include "support/SettleMainQueue.h"
#include "user/model/ShopScrollMsg.h"
#include "user/service/ShopScrollMsgService.h"

namespace kelvo {
namespace {

using testing::Reply;

// The tests advance kDelay + 0.01 to land just past the point where the ticker shows, or kDelay −
// 1 to stay before it.
constexpr double kDelay = 5;

// Builds a pool reply with `count` messages named by index, one goods name, and a submit time in
// milliseconds, which the handler reads back as 1700000000.0 seconds.
Value msgs(int count) {
  Value list = Value::array();
  for (int i = 0; i < count; ++i) {
    list.push_back({{"uname", "用户" + std::to_string(i)}, {"goodsName", "笔记本"}, {"headUrl", "h"},
                    {"submitTime", 1700000000000LL}});
  }
  return {{"result", {{"resultCode", {{"code", 0}}}, {"value", {{"msgs", list}}}}}};
}

class TickerOverLoopback : public testing::HallOverLoopback {
 protected:
  // The constraint's −24 equals the ticker's height, placing it just above the view. A random
  // sequence of {0} makes each draw take index 0.
  void SetUp() override {
    screen->view()->addSubview(ticker);
    screen->view()->addConstraint(constraint);
    setRandomSequenceForTesting({0});
  }
  // The ticker's scroll and the handler's next line, still waiting, run out
  // with the test.
  void TearDown() override {
    // Resets the random source, then requires the main queue to settle within 4 rounds.
    setRandomSourceForTesting(nullptr);
    EXPECT_TRUE(testing::settleMainQueue(4));
  }

  void configure(int timesPerDay, int numsPerTime, int duration, int poolSize) {
    fetchSettings({{"shopScrollMsgConfig",
                    {{"timesPerDay", timesPerDay},
                     {"numsPerTime", numsPerTime},
                     {"delayTime", kDelay},
                     {"durationPerMsg", duration}}}});
    server.route("GET", "/mobile/shopScrollMsg.json", Reply::json(msgs(poolSize)));
    // Built after the settings and the route so the handler reads this configuration. Building it
    // again over the same views stands for a restart.
    handler = MainViewShopMsgScrollHandler::initWithController(screen, constraint, ticker);
  }
  // The list comes into view; waits for the pool request it starts, if any.
  void appear() {
    handler->tryShowMsgView();
    ASSERT_TRUE(waitFor([] { return ShopScrollMsgService::getInstance()->observables().empty(); }));
    RunLoop::main().drain();
  }
  std::int64_t shown() const { return handler->shopMsgRegister()->alreadyShowTimes; }
  std::size_t poolRequests() const { return server.requestsTo("/mobile/shopScrollMsg.json").size(); }
  // Reports 0 when the handler holds no pool at all.
  std::size_t poolSize() const { return handler->allMsgArray() ? handler->allMsgArray()->size() : 0; }

  std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
  std::shared_ptr<ShopMsgScrollView> ticker = ShopMsgScrollView::create(CGRectMake(0, -24, 320, 24));
  std::shared_ptr<NSLayoutConstraint> constraint = NSLayoutConstraint::constraintWithItem(
      ticker, NSLayoutAttribute::Top, NSLayoutRelation::Equal, screen->view(), NSLayoutAttribute::Top, 1, -24);
  std::shared_ptr<MainViewShopMsgScrollHandler> handler;
};

TEST_F(TickerOverLoopback, ShowsTimesPerDayOnAServerDayAndAgainTheNext) {
  // Two showings per day: tries 1, 2 and 3 count 1, 2 and 2. Every try draws from the one fetched
  // pool. One day later (86400 s) the pool is fetched again and the count restarts at 1.
  configure(2, 1, 2, 10);
  for (int showing = 1; showing <= 3; ++showing) {
    SCOPED_TRACE(showing);
    appear();
    RunLoop::main().advance(kDelay + 0.01);
    EXPECT_EQ(shown(), std::min(showing, 2));
    // One line per showing, so the line is the last and stays 3 s; 5 s also covers the slide away.
    RunLoop::main().advance(5);  // the line stays 3 s, then slides away
    EXPECT_DOUBLE_EQ(constraint->constant(), -24);
  }
  // One fetch: later tries of the day draw from the pool in memory.
  EXPECT_EQ(poolRequests(), 1u);

  clock->setDate(clock->date() + 86400);
  appear();
  EXPECT_EQ(poolRequests(), 2u);
  RunLoop::main().advance(kDelay + 0.01);
  EXPECT_EQ(shown(), 1);
}

TEST_F(TickerOverLoopback, DrawingMoreThanThePoolHoldsEmptiesIt) {
  // Three lines per showing from a pool of 2 takes both and empties it. That counts as one
  // showing, and the ticker is in view (constant 0).
  configure(5, 3, 2, 2);
  appear();
  RunLoop::main().advance(kDelay + 0.01);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(poolSize(), 0u);
  EXPECT_DOUBLE_EQ(constraint->constant(), 0);
  RunLoop::main().advance(10);
  // An empty pool is not fetched again that day and shows nothing.
  appear();
  RunLoop::main().advance(kDelay + 0.01);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(poolRequests(), 1u);
}

TEST_F(TickerOverLoopback, ALineStaysItsDurationButAtLeastOneSecondAndTheLastThree) {
  // Each line stays max(duration, 1) seconds: durations 0, 1 and 2 give 1, 1 and 2. The view
  // provider returns lines only for indices 0 and 1, so there is always a next line to scroll to.
  struct Row {
    const char* name;
    int duration;
    double stays;
  };
  const Row rows[] = {{"no duration", 0, 1}, {"one second", 1, 1}, {"two seconds", 2, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ticker->setMsgScrollViewWithOnePageDuration(r.duration, nullptr, [](std::int64_t i) -> std::shared_ptr<UIView> {
      if (i > 1) return nullptr;
      auto line = UIView::create(CGRectZero);
      line->setTag(i);
      return line;
    });
    ASSERT_NE(ticker->oneView(), nullptr);
    RunLoop::main().advance(r.stays - 0.01);
    EXPECT_DOUBLE_EQ(ticker->scrollView()->contentOffset().y, 0);
    RunLoop::main().advance(0.1);
    EXPECT_GT(ticker->scrollView()->contentOffset().y, 0);  // the next line moves up
    ticker->releaseResource();
  }
  // The last line: 3 s, then the ticker slides away.
  configure(5, 1, 2, 3);
  appear();
  RunLoop::main().advance(kDelay + 0.01);
  ASSERT_DOUBLE_EQ(constraint->constant(), 0);
  RunLoop::main().advance(2.9);
  EXPECT_DOUBLE_EQ(constraint->constant(), 0);
  RunLoop::main().advance(0.2);
  EXPECT_DOUBLE_EQ(constraint->constant(), -24);
  RunLoop::main().advance(0.6);
  EXPECT_EQ(ticker->oneView(), nullptr);
}

TEST_F(TickerOverLoopback, LeavingBeforeTheDelayCountsNothing) {
  configure(2, 1, 2, 10);
  appear();
  RunLoop::main().advance(kDelay - 1);
  // Releasing before the delay ends leaves the count at 0 and all 10 pool lines undrawn.
  handler->releaseResource();
  RunLoop::main().advance(10);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(poolSize(), 10u);
}

TEST_F(TickerOverLoopback, ThePoolAndTheCountSurviveARestart) {
  // Two lines per showing from a pool of 4 leave 2. The background notification comes before the
  // new handler, which must then find count 1 and those two lines without a second fetch.
  configure(5, 2, 2, 4);
  appear();
  RunLoop::main().advance(kDelay + 0.01);
  ASSERT_EQ(shown(), 1);
  ASSERT_EQ(poolSize(), 2u);
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification);

  handler = MainViewShopMsgScrollHandler::initWithController(screen, constraint, ticker);
  EXPECT_EQ(shown(), 1);
  handler->tryShowMsgView();
  RunLoop::main().drain();
  ASSERT_TRUE(handler->allMsgArray());
  EXPECT_EQ(poolSize(), 2u);
  // The scripted draws took lines 0 and 1.
  EXPECT_EQ(handler->allMsgArray()->front()->userName, "用户2");
  EXPECT_EQ(handler->allMsgArray()->front()->submitTime, 1700000000.0);
  EXPECT_EQ(poolRequests(), 1u);  // read from the file, not fetched
}

TEST_F(TickerOverLoopback, DamagedFilesReadAsNoPoolAndZeroCounts) {
  struct Row {
    const char* name;
    std::string pool;
    std::string record;
  };
  // A well-formed archive whose pool array holds an object of another class.
  const std::string foreignObject =
      R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>$archiver</key><string>KelvoKeyedArchiver</string>)"
      R"(<key>$top</key><dict><key>keyShopMsgArray</key><array><dict><key>$class</key><string>UserQuestion</string></dict></array></dict></dict></plist>)";
  // Each row damages both files: cut short, not a plist, or holding the wrong class. The pool must
  // read as absent and a fresh record as zero counts.
  const Row rows[] = {
      {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>$top", "<?xml version"},
      {"not a plist", "garbage", "\x01\x02"},
      {"an object of another class", foreignObject, "<plist><array/></plist>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(Files::writeAtomically(MainViewShopMsgScrollHandler::poolPath(), r.pool).ok());
    ASSERT_TRUE(Files::writeAtomically(ShopScrollMsgShowTimeRegister::path(), r.record).ok());
    EXPECT_FALSE(MainViewShopMsgScrollHandler::readPool());
    ShopScrollMsgShowTimeRegister record;
    EXPECT_EQ(record.alreadyShowTimes, 0);
    EXPECT_EQ(record.lastDay, 0);
  }
}

// The scripted random value picks the sentence. The name takes two UTF-16 units starting at
// r.name, so r.name + 2 is the first unit after it. Name colour RGB 214,84,20 over 255; other text
// 177,113,74.
TEST(ShopMsgSingleView, SentencesSetTheNamesOffInColour) {
  ShopMsgSingleView::registerNib();
  auto msg = std::make_shared<ShopScrollMsg>();
  msg->userName = "小红";
  msg->shopGoodsName = "书包";
  struct Row {
    std::uint32_t random;
    const char* text;
    std::size_t name;  // where the name starts, in UTF-16 units
  };
  const Row rows[] = {{0, "恭喜小红成功兑换了书包", 2},
                      {4, "小红答题迅猛，轻松兑换到书包", 0},
                      {2, "小红在商城买买买，兑换到了书包", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    setRandomSequenceForTesting({r.random});
    auto line = ShopMsgSingleView::viewInstance();
    line->setShopMsg(msg);
    const auto& text = line->labelMsg->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), r.text);
    EXPECT_EQ(text->attributesAtIndex(r.name).foregroundColor,
              UIColor::colorWithRed(214 / 255.0, 84 / 255.0, 20 / 255.0, 1));
    EXPECT_EQ(text->attributesAtIndex(r.name + 2).foregroundColor,
              UIColor::colorWithRed(177 / 255.0, 113 / 255.0, 74 / 255.0, 1));
  }
  setRandomSourceForTesting(nullptr);
}

}  // namespace
}  // namespace kelvo
