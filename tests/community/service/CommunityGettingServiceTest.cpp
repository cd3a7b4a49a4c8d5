// The community reads end to end against the loopback server: what each
// request sends, which replies each list reads (code 0 for the hand-decoded
// lists, success for the mapped ones), and the objects handed back.
#include "community/service/CommunityGettingService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/service/GetCommunitiesService.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceResultObject.h"
#include "service/CommunityOverLoopback.h"

namespace kelvo {
namespace {
namespace community_getting_service_test {

using testing::floorRecord;
using testing::Reply;
using testing::topicRecord;
using Articles = CommunityGettingService::Articles;
using Result = std::shared_ptr<ServiceResultObject>;

// Holds the shared service and a helper that runs one list read and waits for it. Also builds
// reply envelopes whose topic records sit under "topics".
class CommunityGettingOverLoopback : public testing::CommunityOverLoopback {
 protected:
  std::shared_ptr<CommunityGettingService> service = CommunityGettingService::getInstance();

  struct ListAnswer {
    Result result;
    Articles articles;
  };
  // Returns std::nullopt on timeout, so the caller's ASSERT_TRUE(answer) fails before anything is
  // dereferenced.
  std::optional<ListAnswer> waitList(const std::function<void(CommunityGettingService::ArticlesBlock)>& start) {
    std::optional<ListAnswer> answer;
    start([&](const Result& result, const Articles& articles) { answer = ListAnswer{result, articles}; });
    if (!waitFor([&] { return answer.has_value(); })) return std::nullopt;
    return answer;
  }
  static Value topicsReply(long long code, Value topics) { return envelope(code, {{"topics", std::move(topics)}}); }
};

// gradeId is sent only for a grade of 0 or more: -1 leaves it out, while 0 ("every grade") is sent
// as "0".
TEST_F(CommunityGettingOverLoopback, BoardRequestSendsGradeOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::int64_t grade;
    std::optional<std::string> sent;
  };
  const std::vector<Case> cases = {{"no grade", -1, std::nullopt}, {"every grade", 0, "0"}, {"grade 3", 3, "3"}};
  // An empty topic list is enough, since only the request is checked here.
  server.route("GET", "/mobile/browseTopics.json", Reply::json(topicsReply(0, Value::array())));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRecords();
    // Board 2, the case's grade, offset 10, limit 10; the query checks below expect exactly these
    // values.
    ASSERT_TRUE(waitList([&](auto block) { service->startGetCommunityArticles(2, c.grade, 10, 10, caller, block); }));
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->queryParam("blockId"), "2");
    EXPECT_EQ(request->queryParam("offset"), "10");
    EXPECT_EQ(request->queryParam("limit"), "10");
    // An optional on both sides, so std::nullopt asserts that gradeId is absent from the query.
    EXPECT_EQ(request->queryParam("gradeId"), c.sent);
  }
}

// A record missing its share address is dropped, and the others keep their order. Each topic that
// is kept carries the board and grade that were asked for, not those in the record.
TEST_F(CommunityGettingOverLoopback, BoardTopicsCarryTheBoardAndGradeAsked) {
  Value broken = topicRecord(3);
  broken.erase("shareUrl");
  server.route("GET", "/mobile/browseTopics.json",
               Reply::json(topicsReply(0, {topicRecord(1), broken, topicRecord(2)})));
  const auto answer = waitList([&](auto block) { service->startGetCommunityArticles(4, -1, 0, 10, caller, block); });
  ASSERT_TRUE(answer);
  // Three records go in and two come out: topics 1 and 2, with the broken topic 3 left out.
  ASSERT_EQ(answer->articles.size(), 2u);
  EXPECT_EQ(answer->articles[0]->articleID(), 1);
  EXPECT_EQ(answer->articles[1]->articleID(), 2);
  for (const auto& article : answer->articles) {
    // topicRecord names board 2 and grade 3, but the board read sets 4 and -1, the values it was
    // asked for.
    EXPECT_EQ(article->blockID(), 4);
    EXPECT_EQ(article->gradeID(), -1);
  }
}

// The three hand-decoded lists take topics only from a code-0 reply. Code 1 keeps its result code
// and gives no topics. An unparseable body gives kMalformedReply and no topics.
TEST_F(CommunityGettingOverLoopback, HandDecodedListsReadOnlyCodeZero) {
  struct Case {
    const char* name;
    const char* path;
    std::function<void(CommunityGettingService::ArticlesBlock)> start;
  };
  const std::vector<Case> cases = {
      {"board", "/mobile/browseTopics.json",
       [&](auto block) { service->startGetCommunityArticles(1, -1, 0, 10, caller, block); }},
      {"own", "/mobile/myTopics.json", [&](auto block) { service->startGetUserArticles(0, 10, caller, block); }},
      {"commented", "/mobile/myCommentedTopics.json",
       [&](auto block) { service->startGetUserReplyArticles(20, 10, caller, block); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each step replaces the route for the same path, so the three reads in one case see three
    // different replies.
    server.route("GET", c.path, Reply::json(topicsReply(1, {topicRecord(1)})));
    auto answer = waitList(c.start);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result->code, 1);
    EXPECT_TRUE(answer->articles.empty());

    // A body that cannot be parsed as JSON, even though the content type claims JSON.
    server.route("GET", c.path, Reply::text("{oops", "application/json"));
    answer = waitList(c.start);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result->code, ServiceResultObject::kMalformedReply);
    EXPECT_TRUE(answer->articles.empty());

    server.route("GET", c.path, Reply::json(topicsReply(0, {topicRecord(1)})));
    answer = waitList(c.start);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->articles.size(), 1u);
    // Own lists keep the board the record names.
    EXPECT_EQ(answer->articles[0]->blockID(), std::string(c.name) == "board" ? 1 : 2);
  }
  // requestsTo keeps every request sent to the path, and back() is the latest; the commented list
  // must have sent the offset of 20 it was given.
  EXPECT_EQ(server.requestsTo("/mobile/myCommentedTopics.json").back().queryParam("offset"), "20");
}

// Only one's own topics may come without their author; a topic one merely
// commented on is someone else's and stays without one.
TEST_F(CommunityGettingOverLoopback, OnlyOwnTopicsWithoutAnAuthorAreCreditedToTheReader) {
  const auto me = logInAs();
  Value anonymous = topicRecord(1);
  anonymous.erase("uInfo");
  server.route("GET", "/mobile/myTopics.json", Reply::json(topicsReply(0, {anonymous, topicRecord(2)})));
  server.route("GET", "/mobile/myCommentedTopics.json", Reply::json(topicsReply(0, {anonymous})));

  auto own = waitList([&](auto block) { service->startGetUserArticles(0, 10, caller, block); });
  ASSERT_TRUE(own);
  ASSERT_EQ(own->articles.size(), 2u);
  // The own topic without an author gets the session user, while topic 2 keeps its recorded author
  // 301.
  EXPECT_EQ(own->articles[0]->user(), me);
  ASSERT_TRUE(own->articles[1]->user());
  EXPECT_EQ(own->articles[1]->user()->userId, "301");

  auto commented = waitList([&](auto block) { service->startGetUserReplyArticles(0, 10, caller, block); });
  ASSERT_TRUE(commented);
  ASSERT_EQ(commented->articles.size(), 1u);
  // The same anonymous record in the commented list stays without an author.
  EXPECT_FALSE(commented->articles[0]->user());
}

// Adds a thread read that always starts at floor 11 with limit 10, and a route serving topic 9
// with two floors.
class CommunityThreadOverLoopback : public CommunityGettingOverLoopback {
 protected:
  struct ThreadAnswer {
    Result result;
    CommunityGettingService::Comments comments;
    std::shared_ptr<CommunityArticle> article;
  };
  // Waits for the thread callback and returns its result, floors and topic; std::nullopt means the
  // callback never came.
  std::optional<ThreadAnswer> thread(const std::shared_ptr<CommunityArticle>& article, bool withTopic,
                                     std::int64_t filter) {
    std::optional<ThreadAnswer> answer;
    service->startGetCommunityComments(article, 11, 10, withTopic, filter, caller,
                                       [&](const Result& result, const auto& comments, const auto& topic) {
                                         answer = ThreadAnswer{result, comments, topic};
                                       });
    if (!waitFor([&] { return answer.has_value(); })) return std::nullopt;
    return answer;
  }
  // The topic's content is replaced so that a topic filled from the server can be told apart from
  // the local text. The thread's highest floor, 25, is sent under zuidayouxiaoloucengshu, together
  // with floors 111 and 112 of topic 9 at floors 11 and 12.
  void routeThread(long long code = 0) {
    Value topic = topicRecord(9);
    topic["content"] = "从服务器来";
    server.route("GET", "/mobile/showTopicDetailNew.json",
                 Reply::json(envelope(code, {{"topic", topic},
                                             {"zuidayouxiaoloucengshu", 25},
                                             {"comments", {floorRecord(111, 9, 11), floorRecord(112, 9, 12)}}})));
  }
};

// With getTopic=1 the given topic is filled in place and handed back. With 0 it is neither touched
// nor returned, and in both cases the floors are attached to it.
TEST_F(CommunityThreadOverLoopback, TopicFilledInPlaceOnlyWhenAsked) {
  routeThread();
  struct Case {
    const char* name;
    bool withTopic;
    std::int64_t filter;
  };
  for (const Case& c : std::vector<Case>{{"with the topic", true, 1}, {"floors only", false, 0}}) {
    SCOPED_TRACE(c.name);
    auto article = std::make_shared<CommunityArticle>();
    article->setArticleID(9);
    // Local content that the server's topic would overwrite, marking whether the topic was filled.
    article->setContent("本地");
    server.clearRecords();
    const auto answer = thread(article, c.withTopic, c.filter);
    ASSERT_TRUE(answer);
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryParam("topicId"), "9");
    EXPECT_EQ(request->queryParam("beginFloor"), "11");
    EXPECT_EQ(request->queryParam("limit"), "10");
    EXPECT_EQ(request->queryParam("getTopic"), c.withTopic ? "1" : "0");
    EXPECT_EQ(request->queryParam("filter"), std::to_string(c.filter));
    if (c.withTopic) {
      EXPECT_EQ(answer->article, article);
      EXPECT_EQ(article->content(), "从服务器来");
      // Comes from the reply's zuidayouxiaoloucengshu value, and stays at its default of 0 when
      // the topic is not asked for.
      EXPECT_EQ(article->maxFloorNum(), 25);
    } else {
      EXPECT_FALSE(answer->article);
      EXPECT_EQ(article->content(), "本地");
      EXPECT_EQ(article->maxFloorNum(), 0);
    }
    ASSERT_EQ(answer->comments.size(), 2u);
    // Each floor points at the given topic object, whether or not the topic was filled.
    for (const auto& comment : answer->comments) EXPECT_EQ(comment->article(), article);
    EXPECT_EQ(answer->comments[1]->floorNumber(), 12);
  }
}

// Asks for topic 8 but receives a record of topic 9. No topic comes back and the given one is left
// as it was. Of the floors, only the one belonging to topic 8 is kept.
TEST_F(CommunityThreadOverLoopback, TopicRecordOfAnotherIdGivesNoTopicButTheFloors) {
  server.route("GET", "/mobile/showTopicDetailNew.json",
               Reply::json(envelope(0, {{"topic", topicRecord(9)},
                                        {"zuidayouxiaoloucengshu", 25},
                                        {"comments", {floorRecord(81, 8, 11), floorRecord(82, 9, 12)}}})));
  auto article = std::make_shared<CommunityArticle>();
  article->setArticleID(8);
  const auto answer = thread(article, true, 0);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->article);
  EXPECT_FALSE(article->content());
  EXPECT_EQ(article->maxFloorNum(), 0);
  // The floor of the other thread is dropped.
  ASSERT_EQ(answer->comments.size(), 1u);
  EXPECT_EQ(answer->comments[0]->commentID(), 81);
  // The id stays 8, so the other topic's record wrote nothing into it.
  EXPECT_EQ(article->articleID(), 8);
}

// When the reply gives nothing usable (a server code, no comment record, or a closed connection),
// the floor that was handed in comes back unfilled. A record of the same thread fills it in place.
// A record of another thread gives null.
TEST_F(CommunityThreadOverLoopback, CommentDetailHandsBackTheGivenFloorWhenItCannotFillIt) {
  struct Case {
    const char* name;
    Reply reply;
    bool same;
    bool filled;
  };
  // same: the callback receives the given object. filled: the record's floor number 4 was written
  // into it.
  const std::vector<Case> cases = {
      {"server code", Reply::json(envelope(3, {{"comment", floorRecord(61, 9, 4)}})), true, false},
      {"no floor record", Reply::json(envelope(0)), true, false},
      {"closed", Reply::closed(), true, false},
      {"floor record", Reply::json(envelope(0, {{"comment", floorRecord(61, 9, 4)}})), true, true},
      {"record of another thread", Reply::json(envelope(0, {{"comment", floorRecord(61, 5, 4)}})), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", "/mobile/getCommentInfo.json", c.reply);
    auto comment = std::make_shared<CommunityComment>();
    // Topic 9 and comment 61 are what the request sends as topicId and cmmId.
    comment->setArticle(std::make_shared<CommunityArticle>());
    comment->article()->setArticleID(9);
    comment->setCommentID(61);
    std::optional<std::shared_ptr<CommunityComment>> answer;
    service->startGetCommunityCommentDetail(comment, caller, [&](const Result&, const auto& given) { answer = given; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer == comment, c.same);
    if (!c.same) {
      EXPECT_FALSE(*answer);
    }
    // A new comment's floor number is 0, so 4 shows the record was applied and 0 shows it was not.
    EXPECT_EQ(comment->floorNumber(), c.filled ? 4 : 0);
    const auto request = server.lastRequest();
    // Checked in every case, the closed connection included, since the request is recorded before
    // any reply is sent.
    EXPECT_EQ(request->queryParam("topicId"), "9");
    EXPECT_EQ(request->queryParam("cmmId"), "61");
  }
}

// The friends list is mapped on codes 0 and 1 but not on 2. A mapped topic carries every field of
// the record, including its nested author.
TEST_F(CommunityGettingOverLoopback, FriendsTopicsMapOnSuccessCodeOneIncluded) {
  struct Case {
    const char* name;
    long long code;
    bool mapped;
  };
  for (const Case& c : std::vector<Case>{{"code 0", 0, true}, {"code 1", 1, true}, {"code 2", 2, false}}) {
    SCOPED_TRACE(c.name);
    // The second argument of topicRecord is the author's id, which is checked below as "77".
    server.route("GET", "/mobile/forumdt.json", Reply::json(topicsReply(c.code, {topicRecord(5, "77")})));
    std::optional<std::optional<Articles>> answer;
    service->startGetCommunityFriendsArticles(0, 10, caller, [&](const Result&, const auto& list) { answer = list; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_EQ(answer->has_value(), c.mapped);
    if (!c.mapped) continue;
    ASSERT_EQ((*answer)->size(), 1u);
    const auto& article = (**answer)[0];
    EXPECT_EQ(article->articleID(), 5);
    ASSERT_TRUE(article->user());
    EXPECT_EQ(article->user()->userId, "77");
    EXPECT_EQ(article->user()->username(), "小红");
    EXPECT_EQ(article->user()->masterType, 2);
    EXPECT_TRUE(article->user()->isMtUser);
    EXPECT_EQ(article->content(), "题目 & 讨论");
    EXPECT_DOUBLE_EQ(article->submitTime(), 1700000000.123);
    EXPECT_EQ(article->submitTimeStr(), "5分钟前");
    EXPECT_EQ(article->grade(), "初二");
    EXPECT_EQ(article->gradeID(), 3);
    EXPECT_EQ(article->blockID(), 2);
    EXPECT_EQ(article->type(), 1);
    EXPECT_EQ(article->typeName(), "精华");
    EXPECT_EQ(article->commentCount(), 4);
  }
}

// A code-1 reply still yields both topics and result code 1. Each topic is credited to the User
// object that was passed in, and the page becomes offset and limit in the query.
TEST_F(CommunityGettingOverLoopback, AnotherUsersTopicsArriveDataFirstWithThatUserAsAuthor) {
  server.route("GET", "/mobile/u/onesForumCenter.json", Reply::json(topicsReply(1, {topicRecord(6), topicRecord(7)})));
  auto user = std::make_shared<User>();
  user->userId = "4455";
  std::optional<std::optional<Articles>> data;
  Result result;
  // Offset 10 and limit 5, which the query checks at the end expect back.
  GetCommunitiesService::getInstance()->startGetOtherArticles(user, Page::pageWithOffset(10, 5), caller,
                                                              [&](const auto& articles, const Result& r) {
                                                                data = articles;
                                                                result = r;
                                                              });
  ASSERT_TRUE(waitFor([&] { return data.has_value(); }));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->code, 1);
  ASSERT_TRUE(data->has_value());
  ASSERT_EQ((*data)->size(), 2u);
  // The same User object that was passed in, not one decoded from the records, which carry author
  // 301.
  for (const auto& article : **data) EXPECT_EQ(article->user(), user);
  const auto request = server.lastRequest();
  EXPECT_EQ(request->queryParam("uIdStr"), "4455");
  EXPECT_EQ(request->queryParam("offset"), "10");
  EXPECT_EQ(request->queryParam("limit"), "5");
}

}  // namespace community_getting_service_test
}  // namespace
}  // namespace kelvo
