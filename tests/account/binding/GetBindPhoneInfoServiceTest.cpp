// The phone binding parameters end to end: a plain GET on the site and the
// reply mapped onto a BindPhoneInfo only when its code is 0.
#include "account/binding/GetBindPhoneInfoService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "account/binding/BindPhoneInfo.h"
#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

using testing::Reply;

class GetBindPhoneInfoServiceTest : public testing::SiteOverLoopback {
 protected:
  struct Outcome {
    int calls = 0;
    std::shared_ptr<BindPhoneInfo> info;
    std::shared_ptr<ServiceResultObject> result;
  };

  void fetch(Outcome& outcome) {
    GetBindPhoneInfoService::getInstance()->startGetBindPhoneInfo(
        caller, [&outcome](const std::shared_ptr<BindPhoneInfo>& i, const std::shared_ptr<ServiceResultObject>& r) {
          ++outcome.calls;
          outcome.info = i;
          outcome.result = r;
        });
    ASSERT_TRUE(waitFor([&] { return outcome.calls > 0; }));
  }

  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

const Value kParameters = {{"op", "bind"}, {"talletId", 90012345678LL}, {"gameId", 7}, {"key", "k-1"}, {"sid", "s-2"}};

TEST_F(GetBindPhoneInfoServiceTest, MapsTheReplyOntoTheFiveParameters) {
  server.route("GET", "/mobile/bparam.json", Reply::json(envelope(0, kParameters)));
  Outcome outcome;
  fetch(outcome);
  ASSERT_NE(outcome.info, nullptr);
  EXPECT_EQ(outcome.info->op, "bind");
  EXPECT_EQ(outcome.info->talletId, 90012345678LL);
  EXPECT_EQ(outcome.info->gameId, 7);
  EXPECT_EQ(outcome.info->key, "k-1");
  EXPECT_EQ(outcome.info->sid, "s-2");
  const auto sent = server.requestsTo("/mobile/bparam.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_TRUE(sent[0].queryParams.empty());
}

TEST_F(GetBindPhoneInfoServiceTest, OtherCodesAndBadRepliesGiveNoInfo) {
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const std::vector<Row> rows = {
      {"code one", Reply::json(envelope(1, kParameters)), 1},
      {"server code", Reply::json(envelope(-5, kParameters)), -5},
      {"not JSON", Reply::text("<html>"), -2049},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", "/mobile/bparam.json", row.reply);
    Outcome outcome;
    fetch(outcome);
    EXPECT_EQ(outcome.info, nullptr);
    EXPECT_EQ(outcome.result->code, row.code);
  }
}

TEST_F(GetBindPhoneInfoServiceTest, AStoppedRequestCallsNoBlock) {
  server.route("GET", "/mobile/bparam.json", Reply::json(envelope(0, kParameters)));
  int calls = 0;
  GetBindPhoneInfoService::getInstance()->startGetBindPhoneInfo(
      caller, [&](const std::shared_ptr<BindPhoneInfo>&, const std::shared_ptr<ServiceResultObject>&) { ++calls; });
  GetBindPhoneInfoService::getInstance()->stopGetBindPhoneInfo(caller.get());
  Outcome later;
  fetch(later);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace kelvo
