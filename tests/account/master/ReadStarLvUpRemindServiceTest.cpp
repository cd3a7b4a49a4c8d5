// Marking a level-up reminder as read end to end: what it sends and that
// every mark reaches the server.
#include "account/master/ReadStarLvUpRemindService.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

using testing::Reply;

class ReadStarLvUpRemindServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  std::shared_ptr<ServiceResultObject> mark(std::int64_t remind) {
    std::shared_ptr<ServiceResultObject> result;
    service->startReadStarLvUpRemind(remind, owner, [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
    EXPECT_TRUE(waitFor([&] { return result != nullptr; }));
    return result;
  }

  std::shared_ptr<ReadStarLvUpRemindService> service = ReadStarLvUpRemindService::getInstance();
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(ReadStarLvUpRemindServiceOverLoopback, EveryMarkReachesTheServer) {
  server.route("GET", "/mobile/readStarLvlupRemind.json",
               std::vector<Reply>{Reply::json(envelope(0)), Reply::json(envelope(-7))});
  EXPECT_EQ(mark(2)->code, 0);
  // The same value again, within the day: a state change is never answered
  // from the response cache.
  EXPECT_EQ(mark(2)->code, -7);
  const auto sent = server.requestsTo("/mobile/readStarLvlupRemind.json");
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& request : sent) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.queryParam("lvlupRemind"), "2");
  }
}

TEST_F(ReadStarLvUpRemindServiceOverLoopback, ReportsCodeOneAndMalformedReplies) {
  server.route("GET", "/mobile/readStarLvlupRemind.json", Reply::json(envelope(1)));
  auto result = mark(3);
  EXPECT_EQ(result->code, 1);
  EXPECT_TRUE(result->success());
  server.route("GET", "/mobile/readStarLvlupRemind.json", Reply::text("]"));
  EXPECT_EQ(mark(3)->code, ServiceResultObject::kMalformedReply);
}

}  // namespace
}  // namespace kelvo
