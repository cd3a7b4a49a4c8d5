// The demo server's community replies, as the host and its scripts get
// them: every list decodes whole through the services, and the thread's
// pages bring its twenty-five floors in order.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "account/banner/BaseBanner.h"
#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/service/CommunityBannerService.h"
#include "community/service/CommunityGettingService.h"
#include "community/service/GetCommunitiesService.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceResultObject.h"
#include "service/CommunityOverLoopback.h"

namespace kelvo {
namespace {

using Result = std::shared_ptr<ServiceResultObject>;
using Articles = CommunityGettingService::Articles;

// Loads the demo replies into the loopback server and logs in before each test. The reads then go
// through the real services, and the session user can be compared with the authors.
class CommunityDemoReplies : public testing::CommunityOverLoopback {
 protected:
  CommunityDemoReplies() {
    // EXPECT rather than ASSERT, because a constructor cannot stop the test; a failed load
    // surfaces as wrong counts later on.
    EXPECT_TRUE(server.loadManifest(KELVO_DEMO_MANIFEST).ok());
    me = logInAs();
  }
  std::shared_ptr<CommunityGettingService> service = CommunityGettingService::getInstance();
  std::shared_ptr<User> me;

  // Runs one list read, checks inside the callback that the code was 0, and waits for it. On
  // timeout it returns an empty list, so the caller's size check fails instead of the test
  // crashing.
  Articles list(const std::function<void(CommunityGettingService::ArticlesBlock)>& start) {
    std::optional<Articles> answer;
    start([&](const Result& result, const Articles& articles) {
      EXPECT_EQ(result->code, 0);
      answer = articles;
    });
    EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
    return answer.value_or(Articles());
  }
};

TEST_F(CommunityDemoReplies, ListsDecodeWhole) {
  // Board 2, grade -1 (no grade sent), offset 0, limit 10: the demo board reply decodes to all 12
  // topics, covering types 0, 1 and 2.
  const auto board = list([&](auto block) { service->startGetCommunityArticles(2, -1, 0, 10, caller, block); });
  EXPECT_EQ(board.size(), 12u);
  std::set<std::int64_t> types;
  for (const auto& article : board) types.insert(article->type());
  EXPECT_EQ(types, (std::set<std::int64_t>{0, 1, 2}));

  const auto own = list([&](auto block) { service->startGetUserArticles(0, 10, caller, block); });
  ASSERT_EQ(own.size(), 3u);
  // Each of the user's own topics is credited to the session's own User object, not to a copy.
  for (const auto& article : own) EXPECT_EQ(article->user(), me);
  EXPECT_EQ(list([&](auto block) { service->startGetUserReplyArticles(0, 10, caller, block); }).size(), 3u);

  // Outer optional: the callback ran. Inner optional: the reply was mapped to a list.
  std::optional<std::optional<Articles>> friends;
  service->startGetCommunityFriendsArticles(0, 10, caller, [&](const Result&, const auto& l) { friends = l; });
  ASSERT_TRUE(waitFor([&] { return friends.has_value(); }));
  ASSERT_TRUE(friends->has_value());
  EXPECT_EQ((*friends)->size(), 3u);

  auto other = std::make_shared<User>();
  other->userId = "301";
  std::optional<std::optional<Articles>> others;
  // This callback takes the list first and the result second, the reverse of the other reads.
  GetCommunitiesService::getInstance()->startGetOtherArticles(other, Page::pageWithOffset(0, 10), caller,
                                                              [&](const auto& l, const Result&) { others = l; });
  ASSERT_TRUE(waitFor([&] { return others.has_value(); }));
  ASSERT_TRUE(others->has_value());
  EXPECT_EQ((*others)->size(), 2u);

  std::optional<std::optional<std::vector<std::shared_ptr<BaseBanner>>>> banners;
  CommunityBannerService::getInstance()->startGetCommunityBanners(caller,
                                                                  [&](const Result&, const auto& l) { banners = l; });
  ASSERT_TRUE(waitFor([&] { return banners.has_value(); }));
  ASSERT_TRUE(banners->has_value());
  EXPECT_EQ((*banners)->size(), 1u);
}

// Reads thread 5103 in pages of ten starting at floors 1, 11 and 21, and asks for the topic only
// with the first page. Across the pages it expects floors 1 to 25 in order, with at least one
// quote and one picture.
TEST_F(CommunityDemoReplies, ThreadPagesBringEveryFloorInOrder) {
  auto article = std::make_shared<CommunityArticle>();
  article->setArticleID(5103);
  std::vector<std::int64_t> floors;
  int quotes = 0;
  int pictures = 0;
  for (std::int64_t begin : {1, 11, 21}) {
    std::optional<CommunityGettingService::Comments> page;
    service->startGetCommunityComments(article, begin, 10, begin == 1, caller,
                                       [&](const Result&, const auto& comments, const auto&) { page = comments; });
    ASSERT_TRUE(waitFor([&] { return page.has_value(); }));
    for (const auto& comment : *page) {
      floors.push_back(comment->floorNumber());
      // A floor that quotes nothing reads -1 here, so > 0 counts only real quotes.
      if (comment->repliedFloorNumber() > 0) ++quotes;
      if (comment->imageURL()) ++pictures;
    }
  }
  ASSERT_EQ(floors.size(), 25u);
  // Index i must hold floor i + 1, which rules out gaps, repeats and reordering across the three
  // pages.
  for (std::size_t i = 0; i < floors.size(); ++i) EXPECT_EQ(floors[i], static_cast<std::int64_t>(i + 1));
  EXPECT_GT(quotes, 0);
  EXPECT_GT(pictures, 0);
  // Set from the first page, the only one that asked for the topic.
  EXPECT_EQ(article->maxFloorNum(), 25);
  ASSERT_TRUE(article->imageURL());
  // rfind with position 0 is a prefix test: the topic's picture address must start with the
  // loopback server's base URL.
  EXPECT_EQ(article->imageURL()->rfind(server.baseUrl(), 0), 0u);
}

}  // namespace
}  // namespace kelvo
