/*
 * Tests the service that reports a correction to a system question. It sends the question id as
 * sysQaIdString and the user's text as content in the query of a GET, and it hands the outcome to
 * the caller as a ServiceResultObject. A caller stopped by its raw pointer before the reply
 * arrives is not called back.
 */
#include "qa/service/SystemQuestionCorrectService.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/RunLoop.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;

class SystemQuestionCorrectOverLoopback : public testing::SiteOverLoopback {};

TEST_F(SystemQuestionCorrectOverLoopback, TheReportArrivesAsTheUserWroteIt) {
  server.route("GET", "/mobile/addSysQaJiuCuo.json", Reply::json(envelope(0)));
  auto caller = std::make_shared<int>(0);
  std::shared_ptr<ServiceResultObject> result;
  // The ampersand, equals sign and percent sign would break the query unless they are
  // percent-encoded, so intact text on the server shows the encoding was done once.
  const std::string report = "答案错了 a&b=c 100% 对吗?";
  SystemQuestionCorrectService::getInstance()->startCorrectSystemQuestion(
      caller, "sq-9", report, [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_TRUE(result->success());
  const auto sent = server.requestsTo("/mobile/addSysQaJiuCuo.json");
  ASSERT_EQ(sent.size(), 1u);
  // Decoded once by the server, the text is the user's, not an escaped copy.
  EXPECT_EQ(sent[0].queryParam("content"), report);
  EXPECT_EQ(sent[0].queryParam("sysQaIdString"), "sq-9");
}

TEST_F(SystemQuestionCorrectOverLoopback, AFailureReachesTheCallerAndAStoppedCallerHearsNothing) {
  // A nonzero envelope code is a failure, and result->code passes the server's code through
  // unchanged.
  server.route("GET", "/mobile/addSysQaJiuCuo.json", Reply::json(envelope(-7)));
  auto caller = std::make_shared<int>(0);
  auto service = SystemQuestionCorrectService::getInstance();
  std::shared_ptr<ServiceResultObject> result;
  service->startCorrectSystemQuestion(caller, "1", "x", [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, -7);

  bool called = false;
  service->startCorrectSystemQuestion(caller, "2", "y", [&](const std::shared_ptr<ServiceResultObject>&) { called = true; });
  // Stopping happens before any reply is handled, and settling the network then lets the reply
  // arrive, so the flag shows the callback was dropped.
  service->stopCorrectSystemQuestion(caller.get());
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kelvo
