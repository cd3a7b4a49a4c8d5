// The daily home by real events: the manager's cache file, the fixture
// server's pages, pulls on the list and taps on its rows.
#include "daily/screen/DailyHomeViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "daily/feed/DailyManager.h"
#include "daily/model/DailyHomeItemKeys.h"
#include "daily/screen/DailyDetailViewController.h"
#include "daily/screen/WebDailyDetailViewController.h"
#include "daily/view/DailySuppotedItemCell.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "shell/base/ScreenTable.h"
#include "daily/screen/DailyScreenFixture.h"

namespace kelvo {
namespace {

using testing::Reply;

// Path of the home's page requests; `offsetsAsked` and `waitForRequests` count only recorded
// requests to it.
constexpr const char* kHome = "/mobile/browseDailyPapers.json";

// A server day with articles of these ids.
Value serverDay(const std::string& date, std::vector<int> ids) {
  // Each id becomes one article, so the number of ids sets how many rows the day shows.
  Value papers = Value::array();
  for (int id : ids) {
    // Title and link are built from the id, so every article differs; `imageUrls` is always an
    // empty array.
    papers.push_back({{"id", id}, {"title", "文章" + std::to_string(id)}, {"linkUrl", "http://site/" + std::to_string(id)},
                      {"imageUrls", Value::array()}});
  }
  // The server nests the day's date under `mdStr`; the tests later expect that same text back from
  // `DailyHomeItemKeyDate` in `shownDates`.
  return {{"date", {{"mdStr", date}, {"weekStr", "星期日"}}}, {"date2DailyPapers", papers}};
}

// Adds home-specific helpers to `DailyScreenFixture`, which supplies the fixture server, `push`,
// `waitFor`, `settle`, `pullUp` and the toast counter.
class DailyHome : public testing::DailyScreenFixture {
 protected:
  // A successful reply carries code 0 and its days under `dailyPapers`; failing replies elsewhere
  // use `envelope(3001)` with no payload.
  static Reply page(Value days) { return Reply::json(envelope(0, {{"dailyPapers", std::move(days)}})); }
  // Makes the screen and loads its view; `push` then shows it.
  void make() {
    // The screen is built by name through `ScreenTable`, so the cast fails and the assertion stops
    // the test if the name yields another type or nothing.
    home = std::dynamic_pointer_cast<DailyHomeViewController>(ScreenTable::create("DailyHomeViewController"));
    ASSERT_TRUE(home);
    // Loading the view without pushing lets a test inspect what `make` shows before the screen is
    // on the navigation stack.
    home->view();
  }
  void open() {
    make();
    push(home);
  }
  // A cache file holding two long days, as the last run left it.
  static void writeCache() {
    // The cache uses the stored keys from `DailyHomeItemKeys`, not the server's field names, and
    // both days share the same three ids.
    Value papers = Value::array();
    for (int id : {91, 92, 93}) papers.push_back({{DailyHomeItemKeyPaperId, id}, {DailyHomeItemKeyPaperTitle, "旧文"}});
    const Value cache = {{DailyManager::kCacheTimestampKey, 1},
                         {DailyManager::kCacheDailyItemsKey,
                          {{{DailyHomeItemKeyDate, "旧1"}, {DailyHomeItemKeyWeek, "一"}, {DailyHomeItemKeyPapers, papers}},
                           {{DailyHomeItemKeyDate, "旧2"}, {DailyHomeItemKeyWeek, "二"}, {DailyHomeItemKeyPapers, papers}}}}};
    // Must run before `make`, since the tests expect the cached days to be on screen as soon as
    // the view has loaded.
    ASSERT_TRUE(PropertyList::writeFile(DailyManager::cachePath(), cache).ok());
  }
  std::vector<std::string> shownDates() const {
    std::vector<std::string> dates;
    // Dates come in the order the home holds its days, so comparisons also check order.
    for (const auto& day : home->dailyItems()) dates.push_back(day[DailyHomeItemKeyDate].get<std::string>());
    return dates;
  }
  std::vector<std::string> offsetsAsked() const {
    std::vector<std::string> offsets;
    // A request without `dateOffset` is recorded as "-", so a missing parameter still shows up in
    // the comparison.
    for (const auto& r : server.requestsTo(kHome)) offsets.push_back(r.queryParam("dateOffset").value_or("-"));
    return offsets;
  }
  bool waitForRequests(std::size_t n) {
    // Waiting until the manager also stops requesting means the nth reply has been handled, not
    // merely received.
    return waitFor([&] { return server.requestsTo(kHome).size() >= n && !DailyManager::shareManager()->isRequesting(); });
  }

  std::shared_ptr<DailyHomeViewController> home;
};

TEST_F(DailyHome, CachedDaysShowAtOnceUnderTheLoadingTitleThenTheFreshPage) {
  writeCache();
  server.route("GET", kHome, page({serverDay("12月13日", {1, 2}), serverDay("12月12日", {3})}));
  make();
  // The cached days appear right after the view loads, before any reply from the server.
  EXPECT_EQ(shownDates(), (std::vector<std::string>{"旧1", "旧2"}));
  EXPECT_EQ(home->labelTitle->text(), "努力加载中");
  EXPECT_TRUE(home->activityIndicatorTitleAss->isAnimating());
  // Only after the push does the test wait for the fresh page and the final title.
  push(home);
  ASSERT_TRUE(waitFor([&] { return home->labelTitle->text() == "Kelvo日报"; }));
  // The fresh page replaces the cached days rather than adding to them: two dates, not four.
  EXPECT_EQ(shownDates(), (std::vector<std::string>{"12月13日", "12月12日"}));
  EXPECT_FALSE(home->activityIndicatorTitleAss->isAnimating());
  // One section per day, with no support row because no user is signed in.
  EXPECT_EQ(home->tableView->numberOfSections(), 2);
}

TEST_F(DailyHome, APullUpWhileTheFirstPageIsAwaitedLosesNoPage) {
  writeCache();
  // The delay keeps the first request outstanding while the test pulls up.
  Reply slow = page({serverDay("12月13日", {1, 2, 3}), serverDay("12月12日", {4, 5, 6})});
  slow.delaySeconds = 3;
  // Replies are served in order: the slow first page, then the next page.
  server.route("GET", kHome,
               std::vector<Reply>{slow, page({serverDay("12月11日", {7}), serverDay("12月10日", {8})})});
  open();
  ASSERT_EQ(shownDates(), (std::vector<std::string>{"旧1", "旧2"}));
  pullUp(home->tableView);
  // The pull-up lands while the first page is still pending and page count is still 0.
  EXPECT_TRUE(DailyManager::shareManager()->isRequesting());
  EXPECT_EQ(home->offsetCount(), 0);
  settle();
  // The pull-up's loading state is ended without a request of its own being kept pending.
  EXPECT_FALSE(home->refreshManager()->isLoading());
  ASSERT_TRUE(waitFor([&] { return shownDates().front() == "12月13日"; }));
  // The slow page still replaces the cache once it arrives.
  EXPECT_EQ(shownDates(), (std::vector<std::string>{"12月13日", "12月12日"}));
  settle();

  pullUp(home->tableView);
  ASSERT_TRUE(waitFor([&] { return home->dailyItems().size() == 4; }));
  settle();
  // Only two requests were made: the early pull-up sent none, and the real one asked from offset
  // 2, the number of days held.
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(home->tableView->numberOfSections(), 4);
}

TEST_F(DailyHome, AFailedNextPageIsAskedAgainByTheNextPullUp) {
  server.route("GET", kHome,
               std::vector<Reply>{page({serverDay("12月13日", {1, 2, 3}), serverDay("12月12日", {4, 5, 6})}),
                                  page({serverDay("12月11日", {7, 8, 9}), serverDay("12月10日", {10, 11, 12})}),
                                  Reply::json(envelope(3001)), page({serverDay("12月9日", {13})})});
  open();
  ASSERT_TRUE(waitFor([&] { return home->dailyItems().size() == 2; }));
  settle();
  pullUp(home->tableView);
  ASSERT_TRUE(waitFor([&] { return home->dailyItems().size() == 4; }));
  settle();
  pullUp(home->tableView);
  ASSERT_TRUE(waitForRequests(3));
  // The failed next page raises exactly one toast with the text "d".
  EXPECT_TRUE(waitFor([&] { return toastsSaying("d") == 1; }));
  // After two loaded pages the count is 2, and the failure leaves it and the four days unchanged.
  EXPECT_EQ(home->offsetCount(), 2);
  EXPECT_EQ(home->dailyItems().size(), 4u);
  settle();
  pullUp(home->tableView);
  ASSERT_TRUE(waitFor([&] { return home->dailyItems().size() == 5; }));
  // The fourth request repeats offset 4, so the failed page is asked again rather than skipped.
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"0", "2", "4", "4"}));
}

TEST_F(DailyHome, ASignedInUsersSupportsRowStandsAboveTheFirstDay) {
  logIn();
  // The home asks for the user's record again; it now counts 3 supports.
  Value info = myInfo();
  // Sets the support count the home's renewed user request will read.
  info["result"]["value"]["todayDpBeZanNum"] = 3;
  routeMyInfo(info);
  server.route("GET", kHome, page({serverDay("12月13日", {1, 2, 3}), serverDay("12月12日", {4})}));
  open();
  // The support flag and the days come from separate requests, so the wait covers both.
  ASSERT_TRUE(waitFor([&] { return home->showSupportedReminding() && home->dailyItems().size() == 2; }));
  auto& table = *home->tableView;
  // Three sections: the support row's section above the two days.
  ASSERT_EQ(table.numberOfSections(), 3);
  // Collects each row's height through the screen's own height callback, section by section.
  const auto heights = [&](std::int64_t section) {
    std::vector<CGFloat> h;
    for (std::int64_t r = 0; r < table.numberOfRowsInSection(section); ++r) {
      h.push_back(home->tableViewHeightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(r, section)));
    }
    return h;
  };
  EXPECT_EQ(heights(0), (std::vector<CGFloat>{26}));
  // The first article of a day gets the large row; the rest get smaller rows.
  EXPECT_EQ(heights(1), (std::vector<CGFloat>{194, 87, 88}));
  // A day of one article has only its large row.
  EXPECT_EQ(heights(2), (std::vector<CGFloat>{194}));
  auto supports = std::dynamic_pointer_cast<DailySuppotedItemCell>(
      home->tableViewCellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_TRUE(supports);
  // The count label shows the 3 set in the user record above.
  EXPECT_EQ(supports->showSupportedCountLabel->text(), "3");
  // Tapping it opens nothing.
  home->tableViewDidSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
  // The navigation stack still has the home on top.
  EXPECT_EQ(navigation->topViewController(), home);
  logOut();
}

TEST_F(DailyHome, ATapOpensTheArticleWithoutJumpBack) {
  server.route("GET", kHome, page({serverDay("12月13日", {41, 42}), serverDay("12月12日", {43})}));
  open();
  ASSERT_TRUE(waitFor([&] { return home->dailyItems().size() == 2; }));
  settle();
  // Row 1 of section 0 is the first day's second article, id 42.
  auto cell = home->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(UIEventSimulator::tapView(cell));
  settle();
  const auto top = navigation->topViewController();
  std::int64_t opened = 0;
  bool jumpBack = true;
  // The detail may be native or web; if it is neither, `opened` stays 0 and the check below fails.
  if (auto native = std::dynamic_pointer_cast<DailyDetailViewController>(top)) {
    opened = native->dailyID();
    jumpBack = native->jumpBack();
  } else if (auto web = std::dynamic_pointer_cast<WebDailyDetailViewController>(top)) {
    opened = web->dailyID();
    jumpBack = web->jumpBack();
  }
  EXPECT_EQ(opened, 42);
  EXPECT_FALSE(jumpBack);  // The article's page load time-out runs out with nothing left to stop.
  // Pops the detail, then moves the main run loop 61 seconds ahead and drains it, so the time-out
  // fires after the detail is gone.
  navigation->popToRootViewControllerAnimated(false);
  RunLoop::main().advance(61);
  RunLoop::main().drain();
}

TEST_F(DailyHome, AFailedFirstPageWithNothingShownOffersReload) {
  // First reply fails; the second, sent by the reload tap, brings one day.
  server.route("GET", kHome, std::vector<Reply>{Reply::json(envelope(3001)), page({serverDay("12月13日", {1})})});
  open();
  ASSERT_TRUE(waitFor([&] { return !home->buttonReload->isHidden(); }));
  // With nothing cached or loaded, the list is hidden behind the reload button.
  EXPECT_TRUE(home->tableView->isHidden());
  // Unlike a failed next page, this failure raises no "d" toast.
  EXPECT_EQ(toastsSaying("d"), 0u);
  ASSERT_TRUE(UIEventSimulator::tapView(home->buttonReload));
  ASSERT_TRUE(waitFor([&] { return home->dailyItems().size() == 1; }));
  // A successful reload shows the list again and hides the button.
  EXPECT_FALSE(home->tableView->isHidden());
  EXPECT_TRUE(home->buttonReload->isHidden());
}

TEST_F(DailyHome, AnEmptyPageSaysEverythingIsRead) {
  // An empty `dailyPapers` array is enough to trigger the everything-read toast.
  server.route("GET", kHome, page(Value::array()));
  open();
  EXPECT_TRUE(waitFor([&] { return toastsSaying("已经读完了，明天再来呗") == 1; }));
}

}  // namespace
}  // namespace kelvo
