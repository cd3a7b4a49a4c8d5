#include "foundation/log/LogViewDataSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log/LogViewItem.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {
namespace {

// Counts the list's change notifications while alive.
class ChangeCounter {
 public:
  ChangeCounter() {
    token_ = NotificationCenter::defaultCenter()->addObserver(kNotificationLogViewDataSetChange, nullptr,
                                                              [this](const Notification&) { ++count; });
  }
  ~ChangeCounter() { NotificationCenter::defaultCenter()->removeObserver(token_); }
  int count = 0;

 private:
  ObserverToken token_ = 0;
};

std::vector<std::string> contents(const std::vector<std::shared_ptr<LogViewItem>>& items) {
  std::vector<std::string> texts;
  for (const auto& item : items) texts.push_back(item->logContent);
  return texts;
}

TEST(LogViewDataSet, KeepsTheLatestThirtyItemsOldestFirst) {
  const auto dataSet = LogViewDataSet::getInstance();
  ChangeCounter changes;
  for (int i = 1; i <= 31; ++i) dataSet->pushLog("item " + std::to_string(i));

  const auto& list = dataSet->listLogs();
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front()->logContent, "item 2");
  EXPECT_EQ(list.back()->logContent, "item 31");
  EXPECT_EQ(changes.count, 31) << "every push is announced, also the one that drops an item";

  dataSet->clearLogs();
  EXPECT_TRUE(dataSet->listLogs().empty());
  EXPECT_EQ(changes.count, 32);
}

TEST(LogViewDataSet, PlainTextBecomesAWhiteFoldedItemAndANullItemIsIgnored) {
  const auto dataSet = LogViewDataSet::getInstance();
  ChangeCounter changes;
  dataSet->pushLog("hello");
  dataSet->pushLogItem(nullptr);

  ASSERT_EQ(dataSet->listLogs().size(), 1u);
  const auto& item = dataSet->listLogs().front();
  EXPECT_EQ(item->logContent, "hello");
  EXPECT_EQ(item->logLineType, LogViewItem::kLineTypeFolded);
  EXPECT_EQ(item->logColor, UIColor::colorWithRed(1, 1, 1, 1));
  EXPECT_EQ(changes.count, 1);
}

TEST(LogViewDataSet, FilterMatchesTextLiterallyAndCaseSensitively) {
  const auto dataSet = LogViewDataSet::getInstance();
  for (const char* text : {"GET /a", "POST /b.json", "get /c", "日志 ok"}) dataSet->pushLog(text);

  struct Row {
    const char* filter;
    std::vector<std::string> shown;
  };
  const std::vector<Row> rows = {
      {"", {"GET /a", "POST /b.json", "get /c", "日志 ok"}},
      {"GET", {"GET /a"}},
      {"get", {"get /c"}},
      // A dot is a dot, not "any character".
      {".", {"POST /b.json"}},
      {"/", {"GET /a", "POST /b.json", "get /c"}},
      {"日志", {"日志 ok"}},
      {"missing", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.filter);
    EXPECT_EQ(contents(dataSet->getDisplayLogs(row.filter)), row.shown);
  }
  EXPECT_EQ(dataSet->listLogs().size(), 4u) << "filtering leaves the list as it is";
}

TEST(LogViewDataSet, ItemsAreDatedAndFlipBetweenFoldedAndUnfolded) {
  installManualClock(1700000123);
  LogViewItem item("text", LogViewItem::kLineTypeFolded, UIColor::redColor());
  EXPECT_EQ(item.creatDate, 1700000123);
  item.changeDisplayMode();
  EXPECT_EQ(item.logLineType, LogViewItem::kLineTypeUnfolded);
  item.changeDisplayMode();
  EXPECT_EQ(item.logLineType, LogViewItem::kLineTypeFolded);

  const LogViewItem empty;
  EXPECT_EQ(empty.logContent, "");
  EXPECT_EQ(empty.logColor, UIColor::whiteColor());
}

}  // namespace
}  // namespace kelvo
