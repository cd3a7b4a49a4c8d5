#include "foundation/log/LoggerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/log/ConsoleLoggerObserver.h"
#include "foundation/log/KXLog.h"
#include "foundation/log/LoggerItem.h"
#include "foundation/log/LoggerObserver.h"

namespace kelvo {
namespace {

// Stands in for the on-screen log window.
class RecordingObserver : public LoggerObserver {
 public:
  void logDidReceived(const std::shared_ptr<LoggerItem>& item) override { items.push_back(item); }
  std::vector<std::shared_ptr<LoggerItem>> items;
};

TEST(LoggerManager, EachCallGivesItsKindAndTheFormattedText) {
  auto window = std::make_shared<RecordingObserver>();
  auto manager = LoggerManager::getInstance();
  ConsoleLoggerObserver::getInstance()->setIsOn(false);
  manager->addLoggerObserver(window);
  manager->log("plain %d", 1);
  manager->logRequest("request %s", "GET");
  manager->logResponse("%s", "{\"ok\":1}");
  manager->logError("error %.1f", 2.5);
  ASSERT_EQ(window->items.size(), 4u);
  const std::vector<std::pair<std::int64_t, std::string>> expected = {
      {0, "plain 1"}, {1, "request GET"}, {2, "{\"ok\":1}"}, {3, "error 2.5"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(window->items[i]->loggerItemType(), expected[i].first);
    EXPECT_EQ(window->items[i]->content(), expected[i].second);
  }
  EXPECT_EQ(LoggerItem("made plainly").loggerItemType(), LoggerItem::kPlain);
}

TEST(LoggerManager, StartsWithTheConsoleObserverOnAndPrintsTheContentAlone) {
  auto manager = LoggerManager::getInstance();
  ASSERT_EQ(manager->loggerObservers().size(), 1u);
  EXPECT_EQ(manager->loggerObservers()[0], ConsoleLoggerObserver::getInstance());
  ::testing::internal::CaptureStderr();
  manager->logResponse("%s", "回复 body");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "回复 body\n");
}

TEST(LoggerManager, ConsoleOffAfterLaunchLeavesOnlyTheWindowWhileKXLogStillWrites) {
  auto manager = LoggerManager::getInstance();
  auto window = std::make_shared<RecordingObserver>();
  manager->addLoggerObserver(window);
  ConsoleLoggerObserver::getInstance()->setIsOn(false);
  ::testing::internal::CaptureStderr();
  manager->logResponse("%s", "reply");
  KXLog("direct %d", 7);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "direct 7\n");
  EXPECT_EQ(window->items.size(), 1u);
}

TEST(LoggerManager, AReplyOfAnyLengthIsLoggedWholeFormattedOrGivenAsItStands) {
  auto manager = LoggerManager::getInstance();
  auto window = std::make_shared<RecordingObserver>();
  manager->addLoggerObserver(window);
  // Around the size below which a line is formatted in one pass, and a
  // reply-sized text.
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{510}, std::size_t{511},
                                   std::size_t{512}, std::size_t{513}, std::size_t{200000}}) {
    SCOPED_TRACE(length);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    window->items.clear();
    ::testing::internal::CaptureStderr();
    manager->logResponse("%s", text.c_str());
    manager->logResponseText(text);
    manager->logRequest("<%s>", text.c_str());
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(window->items.size(), 3u);
    EXPECT_EQ(window->items[0]->content(), text);
    EXPECT_EQ(window->items[1]->content(), text);
    EXPECT_EQ(window->items[1]->loggerItemType(), LoggerItem::kResponse);
    EXPECT_EQ(window->items[2]->content(), "<" + text + ">");
    EXPECT_EQ(printed, text + "\n" + text + "\n<" + text + ">\n");
  }
}

TEST(LoggerManager, LogsWhileAnyObserverTakesItems) {
  auto manager = LoggerManager::getInstance();
  EXPECT_TRUE(manager->isLogging()) << "the console observer starts on";
  ConsoleLoggerObserver::getInstance()->setIsOn(false);
  EXPECT_FALSE(manager->isLogging());
  auto window = std::make_shared<RecordingObserver>();
  manager->addLoggerObserver(window);
  EXPECT_TRUE(manager->isLogging());
  manager->logResponseText("kept");
  EXPECT_EQ(window->items.size(), 1u);
}

TEST(LoggerManager, ObserverAddedTwiceHearsTwiceUntilOneRemoveTakesBoth) {
  auto manager = LoggerManager::getInstance();
  ConsoleLoggerObserver::getInstance()->setIsOn(false);
  auto window = std::make_shared<RecordingObserver>();
  manager->addLoggerObserver(window);
  manager->addLoggerObserver(window);
  manager->log("once");
  EXPECT_EQ(window->items.size(), 2u);
  manager->removeLoggerObserver(window);
  manager->log("again");
  EXPECT_EQ(window->items.size(), 2u);
  EXPECT_EQ(manager->loggerObservers().size(), 1u);
}

}  // namespace
}  // namespace kelvo
