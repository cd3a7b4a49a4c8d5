/*
 * Tests a shared service that fetches hot search tags from the loopback server, keeps them in
 * memory and answers callers with them. A call made with nothing kept is answered only when the
 * server replies. A call made with a list kept is answered at once from memory, and a refresh runs
 * for later calls. A failed reply keeps nothing, and an empty list is kept, but neither answers
 * the caller. The fixture clears what the service kept when it is built, and settles the network
 * and main queue on teardown, so late replies cannot reach the next test.
 */
#include "qa/service/SearchInputLabelsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "support/SettleMainQueue.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;
using Labels = SearchInputLabelsService::Labels;

class SearchInputLabelsOverLoopback : public testing::SiteOverLoopback {
 protected:
  // Each test starts with no tags kept, whatever an earlier test fetched,
  // and the replies still on their way are heard with the test.
  SearchInputLabelsOverLoopback() { service->forgetForTesting(); }
  void TearDown() override {
    testing::settleNetwork();
    testing::settleMainQueue(0);
  }
  // The tags are wrapped in a code-0 envelope under "hotTags", the reply shape the service reads.
  void routeTags(Value tags) {
    server.route("GET", "/mobile/zwSearchHotTags.json", Reply::json(envelope(0, {{"hotTags", std::move(tags)}})));
  }
  // Counting requests at the tag path tells a fetch from an answer given out of memory.
  std::size_t requests() const { return server.requestsTo("/mobile/zwSearchHotTags.json").size(); }

  // The service is a shared instance, so only the reset in the constructor keeps one test's tags
  // out of the next.
  std::shared_ptr<SearchInputLabelsService> service = SearchInputLabelsService::getInstance();
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(SearchInputLabelsOverLoopback, TheFirstCallWaitsForTheServerAndTheNextIsAnsweredFromMemory) {
  routeTags({"春天", "我的妈妈"});
  std::vector<Labels> first;
  service->startGetCompositionLabels(caller, [&](const Labels& labels) { first.push_back(labels); });
  // With nothing kept, the callback does not run before the call returns.
  EXPECT_TRUE(first.empty());
  ASSERT_TRUE(waitFor([&] { return !first.empty(); }));
  EXPECT_EQ(first[0], (Labels{"春天", "我的妈妈"}));

  routeTags({"新"});
  std::vector<Labels> second;
  service->startGetCompositionLabels(caller, [&](const Labels& labels) { second.push_back(labels); });
  // The kept list answers at once, so the count is checked without waiting.
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], (Labels{"春天", "我的妈妈"}));
  // The list is refreshed for the next call; this one is not answered twice.
  ASSERT_TRUE(waitFor([&] { return service->compositionLabels() == Labels{"新"}; }));
  EXPECT_EQ(second.size(), 1u);
  EXPECT_EQ(first.size(), 1u);
  // Two requests: the first fetch and the refresh started after the answer from memory.
  EXPECT_EQ(requests(), 2u);
}

TEST_F(SearchInputLabelsOverLoopback, AFailedReplyKeepsTheListAndAnswersNobody) {
  server.route("GET", "/mobile/zwSearchHotTags.json", Reply::json(envelope(-1)));
  bool answered = false;
  service->startGetCompositionLabels(caller, [&](const Labels&) { answered = true; });
  ASSERT_TRUE(waitFor([&] { return requests() == 1; }));
  // Settling lets the failed reply be fully handled before checking that nobody was answered.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(answered);
  EXPECT_EQ(service->compositionLabels(), std::nullopt);
}

TEST_F(SearchInputLabelsOverLoopback, AnEmptyListIsKeptButAnswersNobody) {
  routeTags(Value::array());
  bool answered = false;
  service->startGetCompositionLabels(caller, [&](const Labels&) { answered = true; });
  // has_value tells a kept empty list apart from nullopt, which means nothing was ever kept.
  ASSERT_TRUE(waitFor([&] { return service->compositionLabels().has_value(); }));
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace kelvo
