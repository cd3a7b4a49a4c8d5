// A daily category's list by real events against the fixture server.
#include "daily/screen/DailyRecommendViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "daily/feed/DailyManager.h"
#include "daily/model/DailyPaper.h"
#include "daily/screen/DailyDetailViewController.h"
#include "daily/screen/WebDailyDetailViewController.h"
#include "daily/view/DailyRecommendCell.h"
#include "kit/refresh/KXRefreshBaseView.h"
#include "kit/refresh/KXRefreshFooterView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UILabel.h"
#include "daily/screen/DailyScreenFixture.h"

namespace kelvo {
namespace {

using testing::Reply;

// Path of the category list's requests, checked below for `cateId` and `offset`.
constexpr const char* kList = "/mobile/dprecmm.json";

class DailyCategoryList : public testing::DailyScreenFixture {
 protected:
  DailyCategoryList() {
    // Fixing the process zone to UTC+8 makes the row date in `AShortPageEndsTheFooter` independent
    // of the host's zone.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
  void open() {
    // Category 6 is what the first request's `cateId` must carry.
    list = std::make_shared<DailyRecommendViewController>("一个很长很长的分类名字：趣味科学与生活", 6);
    push(list);
  }
  static Reply listPage(int first, int count) {
    // Ids run from `first` to `first + count - 1`; a count of 0 yields an empty page.
    Value papers = Value::array();
    for (int id = first; id < first + count; ++id) {
      // 2026-12-13 18:00 UTC: already the 14th in the device's zone (UTC+8).
      papers.push_back({{"id", id}, {"title", "文章"}, {"linkUrl", "l"}, {"publishTime", 1765648800000LL}});
    }
    return Reply::json(envelope(0, {{"dailyPapers", papers}}));
  }
  // The list counts as loaded once its first-load cover is gone.
  bool loaded() { return waitFor([&] { return !list->firstLoadView(); }); }
  std::int32_t footerState() const { return list->refreshManager()->refreshFooterView()->refreshState(); }

  std::shared_ptr<DailyRecommendViewController> list;
};

TEST_F(DailyCategoryList, AShortPageEndsTheFooter) {
  // The first page is full at 10 rows; the second holds only 3.
  server.route("GET", kList, std::vector<Reply>{listPage(1, 10), listPage(11, 3)});
  open();
  ASSERT_TRUE(loaded());
  EXPECT_EQ(list->lableTitle->text(), "一个很长很长的分类名字：趣味科学与生活");
  EXPECT_EQ(list->dataOffset(), 10);
  // A full first page does not mark the list complete.
  EXPECT_FALSE(list->isAllLoad());
  settle();
  pullUp(list->dailyTableView);
  // 10 rows plus the short page's 3 make 13.
  ASSERT_TRUE(waitFor([&] { return list->dataOffset() == 13; }));
  settle();
  EXPECT_TRUE(list->isAllLoad());
  EXPECT_EQ(footerState(), KXRefreshBaseView::kStateAllLoaded);
  const auto asked = server.requestsTo(kList);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].queryParam("cateId"), "6");
  // The second page is asked from offset 10, the rows already held.
  EXPECT_EQ(asked[1].queryParam("offset"), "10");
  auto cell = std::dynamic_pointer_cast<DailyRecommendCell>(
      list->tableViewCellForRowAtIndexPath(*list->dailyTableView, NSIndexPath::indexPathForRow(12, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->dailyPaper->dailyID, 13);
  EXPECT_EQ(cell->labelDate->text(), "12.14");
}

TEST_F(DailyCategoryList, TheTitleIsTheNameItWasOpenedWith) {
  // One reply serves both passes of the loop.
  server.route("GET", kList, listPage(1, 3));
  // A page link may name no category: the title bar stays empty rather
  // than claiming another list's name.
  for (const char* name : {"", "趣味科学"}) {
    SCOPED_TRACE(name);
    // Each pass pushes a new list on top of the previous one.
    list = std::make_shared<DailyRecommendViewController>(name, 6);
    push(list);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(list->lableTitle->text(), name);
  }
}

TEST_F(DailyCategoryList, AnEmptyCategoryShowsAnEmptyListWithNothingMoreToLoad) {
  // An empty first page both leaves the array empty and marks the list complete.
  server.route("GET", kList, listPage(1, 0));
  open();
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(list->dailyArray().empty());
  EXPECT_TRUE(list->isAllLoad());
  EXPECT_EQ(list->dailyTableView->numberOfRowsInSection(0), 0);
}

TEST_F(DailyCategoryList, ComingBackFromAnArticleReloadsUnderTheCoverWithoutDoubledRows) {
  // The reload's answer is held until the test has seen the cover: a fast
  // answer would take it away before the test looks.
  std::promise<void> answerReload;
  // Shared so the copied handler and the test can both use it.
  std::shared_future<void> reloadAnswered = answerReload.get_future().share();
  // The counter is atomic because the handler runs on the server's thread.
  auto asked = std::make_shared<std::atomic<int>>(0);
  server.route("GET", kList, [page = listPage(1, 10), asked, reloadAnswered](const testing::RecordedRequest&) {
    // Only the second request, the reload, waits, capped at `kWaitSeconds` so a missed release
    // cannot hang the server.
    if (++*asked == 2) reloadAnswered.wait_for(std::chrono::seconds(static_cast<int>(kWaitSeconds)));
    return page;
  });
  open();
  ASSERT_TRUE(loaded());
  settle();
  auto cell = list->dailyTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(UIEventSimulator::tapView(cell));
  settle();
  const auto top = navigation->topViewController();
  if (auto native = std::dynamic_pointer_cast<DailyDetailViewController>(top)) {
    EXPECT_EQ(native->dailyID(), 3);
    // Opened from a category list, the detail has `jumpBack` set, unlike from the home.
    EXPECT_TRUE(native->jumpBack());
  } else {
    auto web = std::dynamic_pointer_cast<WebDailyDetailViewController>(top);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->dailyID(), 3);
    EXPECT_TRUE(web->jumpBack());
  }
  // Popping back to the list is what starts the reload.
  navigation->popViewControllerAnimated(false);
  RunLoop::main().advance(0.1);
  // Read before releasing the reply, which would remove the cover.
  const bool covered = list->firstLoadView() && !list->firstLoadView()->isHidden();
  // Released before any check so the server thread never stays blocked.
  answerReload.set_value();
  EXPECT_TRUE(covered);
  ASSERT_TRUE(loaded());
  // Ten rows, not twenty: the reload replaces the rows instead of appending, with exactly two
  // requests made.
  EXPECT_EQ(list->dailyArray().size(), 10u);
  EXPECT_EQ(list->dataOffset(), 10);
  EXPECT_EQ(server.requestsTo(kList).size(), 2u);
}

TEST_F(DailyCategoryList, AFailedFirstPageKeepsTheCoverUntilATapReloads) {
  server.route("GET", kList, std::vector<Reply>{Reply::json(envelope(3001)), listPage(1, 4)});
  open();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kList).size() == 1; }));
  settle();
  // After the failure the cover stays in place.
  ASSERT_TRUE(list->firstLoadView());
  // `reloadData` is called with the cover itself; it sends the second request.
  list->reloadData(*list->firstLoadView());
  ASSERT_TRUE(loaded());
  // The offset now counts the 4 rows of the second reply.
  EXPECT_EQ(list->dataOffset(), 4);
}

}  // namespace
}  // namespace kelvo
