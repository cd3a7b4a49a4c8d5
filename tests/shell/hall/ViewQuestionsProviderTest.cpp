/*
 * Tests the hall's question paging provider against the loopback route "/mobile/qs-down.json".
 * load() starts either the first or the next page and waits until the completion block hands back
 * the result object. The checks cover duplicate ids shown once, an offset that moves by what the
 * server sent rather than by what was kept, failures that leave the list as it was, and the cached
 * first page. A final test checks that MainViewDataManager's merge keeps existing row objects.
 */
#include "shell/hall/ViewQuestionsProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/model/UserQuestion.h"
#include "qa/subject/SubjectManager.h"
#include "shell/hall/HallOverLoopback.h"
#include "shell/hall/MainViewDataManager.h"
#include "shell/hall/ViewQuestion.h"

namespace kelvo {
namespace {

using testing::Reply;

// A missing id becomes an empty string, so the lists still compare position by position.
std::vector<std::string> ids(const ViewQuestionsProvider::Rows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r->userQuestion->questionId.value_or(""));
  return out;
}

class ProviderOverLoopback : public testing::HallOverLoopback {
 protected:
  ProviderOverLoopback() { SubjectManager::sharedManager()->initData(); }

  // Keeps only the result object and ignores the rows and the flag. waitFor's check fails the test
  // when no result arrives.
  std::shared_ptr<ServiceResultObject> load(bool more) {
    std::shared_ptr<ServiceResultObject> outcome;
    const auto block = [&](const ViewQuestionsProvider::Rows&, bool, const std::shared_ptr<ServiceResultObject>& r) {
      outcome = r;
    };
    if (more) {
      provider->startGetMoreQuestions(block);
    } else {
      provider->startGetFirstPageQuestions(block);
    }
    EXPECT_TRUE(waitFor([&] { return outcome != nullptr; }));
    return outcome;
  }

  std::shared_ptr<ViewQuestionsProvider> provider = ViewQuestionsProvider::getInstance();
};

// Ten ids arrive with "5" twice, so nine are shown. The offset is 10 because it counts every row
// sent. The next request asks from 10, two rows arrive, giving 11 shown and offset 12.
TEST_F(ProviderOverLoopback, ADuplicateShowsOnceAndTheNextPageStartsAfterAllTheServerSent) {
  server.route("GET", "/mobile/qs-down.json",
               std::vector<Reply>{Reply::json(page({"1", "2", "3", "4", "5", "5", "6", "7", "8", "9"})),
                                  Reply::json(page({"10", "11"}))});
  load(false);
  EXPECT_EQ(ids(provider->questions()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(provider->offset(), 10);
  load(true);
  EXPECT_EQ(server.requestsTo("/mobile/qs-down.json").back().queryParam("offset"), "10");
  EXPECT_EQ(provider->questions().size(), 11u);
  EXPECT_EQ(provider->offset(), 12);
}

TEST_F(ProviderOverLoopback, APageOfKnownQuestionsKeepsTheListButMovesTheOffsetOn) {
  // New questions pushed the server's list down: the second page repeats
  // what is shown. Asking again from the same offset would repeat it for
  // ever.
  server.route("GET", "/mobile/qs-down.json",
               std::vector<Reply>{Reply::json(page({"1", "2", "3"})), Reply::json(page({"2", "3"})),
                                  Reply::json(page({"4"}))});
  // The first page gives 1 to 3 and offset 3. The second page has only the known 2 and 3, so the
  // list stays while the offset becomes 3 + 2 = 5, and the third page adds 4.
  load(false);
  const auto first = provider->questions();
  load(true);
  // Comparing the vectors of shared pointers compares object identity, not only the ids.
  EXPECT_EQ(provider->questions(), first);  // the same rows, the same objects
  load(true);
  const auto requests = server.requestsTo("/mobile/qs-down.json");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].queryParam("offset"), "3");
  EXPECT_EQ(requests[2].queryParam("offset"), "5");
  EXPECT_EQ(ids(provider->questions()), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// Both failure codes come back in the result: -2 for the next page and 5 for a reload.
TEST_F(ProviderOverLoopback, FailuresLeaveTheListAndNoDataIsReported) {
  server.route("GET", "/mobile/qs-down.json",
               std::vector<Reply>{Reply::json(page({"1", "2"})), Reply::json(envelope(-2)),
                                  Reply::json(envelope(5))});
  load(false);
  const auto before = KXUMSAgent::getInstance()->events().size();
  EXPECT_EQ(load(true)->code, -2);
  EXPECT_EQ(load(false)->code, 5);
  EXPECT_EQ(ids(provider->questions()), (std::vector<std::string>{"1", "2"}));
  // Only "no data while the network is up" is recorded.
  const auto& events = KXUMSAgent::getInstance()->events();
  // Of the two failures, exactly one records an event.
  ASSERT_EQ(events.size(), before + 1);
  EXPECT_EQ(events.back().eventId, "9004");
}

TEST_F(ProviderOverLoopback, TheCachedFirstPageRebuildsTheList) {
  // The cache holds the first page with duplicates already dropped: 7, 8, 8 becomes 7, 8.
  server.route("GET", "/mobile/qs-down.json", Reply::json(page({"7", "8", "8"})));
  load(false);
  EXPECT_EQ(ids(provider->getCachedQuestions()), (std::vector<std::string>{"7", "8"}));
}

// No fixture is used: merging needs no server.
TEST(MainViewDataManager, ExistingRowsKeepTheirObjectsAndOpenedPictures) {
  auto manager = MainViewDataManager::sharedManager();
  const auto q = [](const char* id) {
    auto question = std::make_shared<UserQuestion>();
    question->questionId = id;
    return question;
  };
  auto rows = manager->getNewQuestionsFromResultQuestions({q("1"), q("2")});
  rows[1]->targetUrl = "http://img/b.jpg";
  // New ids are appended after the existing ones. The existing object for id 2 is reused together
  // with its targetUrl, the repeated 3 is dropped, and the new row has no target.
  const auto merged = manager->getMergeArray(rows, {q("2"), q("3"), q("3")});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[1], rows[1]);
  EXPECT_EQ(merged[1]->targetUrl, "http://img/b.jpg");
  EXPECT_EQ(merged[2]->userQuestion->questionId, "3");
  EXPECT_FALSE(merged[2]->targetUrl);
}

}  // namespace
}  // namespace kelvo
