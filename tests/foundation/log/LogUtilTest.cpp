#include "foundation/log/LogUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log/LogUnfoldViewController.h"
#include "foundation/log/LogViewDataSet.h"
#include "foundation/log/LogViewItem.h"
#include "foundation/log/LogWindow.h"
#include "foundation/log/LoggerItem.h"
#include "foundation/log/LoggerManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

class LogUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    LogWindow::installInLogUtil();
  }
  // The window LogUtil holds goes with the test that installed it.
  void TearDown() override { LogUtil::getInstance()->resetForTesting(); }
};

TEST_F(LogUtilTest, StartsHiddenAt20By40SizedToItsExpandedView) {
  const auto util = LogUtil::getInstance();
  const auto window = util->logWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frame(), CGRectMake(20, 40, 300, 300));
  EXPECT_TRUE(window->isHidden());
  EXPECT_FALSE(util->isLogViewOpen());
  EXPECT_EQ(util->logUnfoldViewController()->view()->superview(), window);

  util->open();
  EXPECT_FALSE(window->isHidden());
  EXPECT_TRUE(util->isLogViewOpen());
  util->close();
  EXPECT_TRUE(window->isHidden());
  EXPECT_FALSE(util->isLogViewOpen());
}

TEST_F(LogUtilTest, LoggedItemsAreListedInTheColourOfTheirKind) {
  const auto util = LogUtil::getInstance();
  const auto logger = LoggerManager::getInstance();
  logger->addLoggerObserver(util);

  logger->log("plain %d", 1);
  logger->logRequest("GET %s", "/a");
  logger->logResponse("200 %s", "ok");
  logger->logError("failed: %s", "timeout");
  logger->notifyLoggerItem(std::make_shared<LoggerItem>("of no kind", 7));

  struct Row {
    const char* content;
    UIColor color;
  };
  const std::vector<Row> expected = {
      {"plain 1", UIColor::colorWithRed(1, 1, 1, 1)},
      {"GET /a", UIColor::colorWithRed(0, 72 / 255.0, 255 / 255.0, 1)},
      {"200 ok", UIColor::colorWithRed(108 / 255.0, 255 / 255.0, 0, 1)},
      {"failed: timeout", UIColor::colorWithRed(1, 0, 0, 1)},
  };
  const auto& list = LogViewDataSet::getInstance()->listLogs();
  ASSERT_EQ(list.size(), expected.size()) << "an item of an unknown kind is dropped";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].content);
    EXPECT_EQ(list[i]->logContent, expected[i].content);
    EXPECT_EQ(list[i]->logColor, expected[i].color);
    EXPECT_EQ(list[i]->logLineType, LogViewItem::kLineTypeFolded);
  }
  EXPECT_TRUE(util->logWindow()->isHidden()) << "items are listed while the window is hidden";
  logger->removeLoggerObserver(util);
}

TEST_F(LogUtilTest, KeepsTheLatestThirtyItemsWithTheirKinds) {
  const auto util = LogUtil::getInstance();
  const auto logger = LoggerManager::getInstance();
  logger->addLoggerObserver(util);
  // Items 0...31; every third a request, the others plain.
  for (int i = 0; i < 32; ++i) {
    if (i % 3 == 0) {
      logger->logRequest("item %d", i);
    } else {
      logger->log("item %d", i);
    }
  }
  logger->removeLoggerObserver(util);

  const auto& list = LogViewDataSet::getInstance()->listLogs();
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front()->logContent, "item 2");
  EXPECT_EQ(list.front()->logColor, UIColor::whiteColor());
  EXPECT_EQ(list[1]->logContent, "item 3");
  EXPECT_EQ(list[1]->logColor, LogUtil::requestColor());
  EXPECT_EQ(list.back()->logContent, "item 31");
}

TEST_F(LogUtilTest, ClientPropertyKeyIsTheDeviceIdentifierWithDashes) {
  DeviceFacts::sharedFacts()->setIdentifierForVendor("ab_cd-1_2");
  EXPECT_EQ(LogUtil::getClientPropLogKey(), "AB-CD-1-2_log");
  EXPECT_EQ(LogUtil::filterUUID("__"), "--");
  EXPECT_EQ(LogUtil::filterUUID(""), "");
}

TEST_F(LogUtilTest, TryOpenShowsTheWindowOnlyForTheStringOneInASuccessfulReply) {
  DeviceFacts::sharedFacts()->setIdentifierForVendor("ab_cd");
  const std::string key = "AB-CD_log";
  struct Row {
    const char* name;
    std::int64_t code;
    Value props;
    bool opens;
  };
  const std::vector<Row> rows = {
      {"\"1\" in code 0", 0, Value{{key, "1"}}, true},
      {"\"0\"", 0, Value{{key, "0"}}, false},
      {"the number 1 is not the string", 0, Value{{key, 1}}, false},
      {"\"1\" under another key", 0, Value{{"other_log", "1"}}, false},
      {"code 1 is not enough", 1, Value{{key, "1"}}, false},
      {"a failed request", ServiceResultObject::kNoNetwork, Value(), false},
      {"props not a map", 0, Value::array({"1"}), false},
  };
  const auto util = LogUtil::getInstance();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    util->close();
    std::vector<std::string> askedKeys;
    LogUtil::setClientPropsReader(
        [&](const std::vector<std::string>& keys, const void* object, const LogUtil::ClientPropsHandler& handler) {
          askedKeys = keys;
          EXPECT_EQ(object, util.get());
          handler(row.code, row.props);
        });
    util->tryOpen();
    EXPECT_EQ(askedKeys, std::vector<std::string>{key});
    EXPECT_EQ(util->isLogViewOpen(), row.opens);
    EXPECT_EQ(util->logWindow()->isHidden(), !row.opens);
  }

  util->close();
  LogUtil::setClientPropsReader(nullptr);
  util->tryOpen();
  EXPECT_FALSE(util->isLogViewOpen()) << "without the service the window stays hidden";
}

}  // namespace
}  // namespace kelvo
