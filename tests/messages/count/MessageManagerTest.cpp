// The unread counts facade follows the photo-search result count: its total,
// the module 109 count and the icon badge, with one notification per change.
#include "messages/count/MessageManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "messages/visitor/VisitorMessageManager.h"
#include "photosearch/PhotoSearchRegistration.h"
#include "photosearch/record/PhotoSearchRecordsOverLoopback.h"
#include "platform/uikit/UIApplication.h"
#include "qa/service/OCRAboutAnswersService.h"

namespace kelvo {
namespace {

// The photo-search library hands the facade its count when it registers.
class MessageManagerTest : public testing::PhotoSearchRecordsOverLoopback {
 protected:
  MessageManagerTest() { registerPhotoSearch(); }
  ~MessageManagerTest() override {
    // Counts asked for while logged out start the visitor's broadcast poll.
    VisitorMessageManager::sharedManager()->stopPollingMessage();
    MessageManager::setPhotoSearchCount({});
    OCRAboutAnswersService::setRecordCloser(nullptr);
  }
};

TEST_F(MessageManagerTest, TheBadgeFollowsThePhotoSearchResults) {
  auto counts = MessageManager::getInstance();
  auto records = QKOCRMessageManager::sharedManager();
  auto application = UIApplication::sharedApplication();
  application->setApplicationIconBadgeNumber(7);
  NotificationLog log({MessageManager::kUpdateMessageCountNotification});

  struct Row {
    const char* name;
    std::vector<std::string> results;
    std::int64_t badge;
  };
  const Row rows[] = {
      {"three results", {"a", "b", "c"}, 3},
      {"one closed elsewhere", {"a", "b"}, 2},
      {"none left", {}, 0},
  };
  std::size_t expectedPolls = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log.posted.clear();
    answerPolls(row.results);
    if (expectedPolls == 0) {
      records->startPollingIfNeed();
    } else {
      records->pullMessageImmediately();
    }
    ASSERT_TRUE(waitForPolls(++expectedPolls));
    EXPECT_EQ(application->applicationIconBadgeNumber(), row.badge);
    EXPECT_EQ(counts->getTotalMessageCount(), static_cast<std::uint64_t>(row.badge));
    EXPECT_EQ(counts->getModuleMessageCount(MessageManager::kOCRModuleId), static_cast<std::uint64_t>(row.badge));
    EXPECT_EQ(log.posted.size(), 1u);
  }
}

}  // namespace
}  // namespace kelvo
