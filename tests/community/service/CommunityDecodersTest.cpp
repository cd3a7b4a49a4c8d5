// The hand-written decoders of topic, floor and user records: what a record
// needs to be taken, the pairs taken only whole, and objects filled in
// place (the logged-in user's own object included).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/service/CommunityGettingService.h"
#include "service/CommunityOverLoopback.h"

namespace kelvo {
namespace {
namespace community_decoders_test {

using Service = CommunityGettingService;
using testing::floorRecord;
using testing::topicRecord;

// Adds nothing to the loopback fixture; the decoders are static and are called directly on records
// built by topicRecord and floorRecord.
class CommunityDecoders : public testing::CommunityOverLoopback {};

// A complete topicRecord(88) decoded with no object to fill sets every field the topic has,
// including the nested author.
TEST_F(CommunityDecoders, TopicRecordFillsEveryField) {
  const Value record = topicRecord(88);
  // The second argument is the object to fill in place; nullptr asks the decoder to build a new
  // topic.
  const auto article = Service::decodeCommunityArticleJson(&record, nullptr);
  ASSERT_TRUE(article);
  EXPECT_EQ(article->articleID(), 88);
  EXPECT_EQ(article->content(), "题目 & 讨论");
  EXPECT_EQ(article->imageURL(), "http://img.example/t.jpg");
  EXPECT_EQ(article->grade(), "初二");
  EXPECT_EQ(article->gradeID(), 3);
  ASSERT_TRUE(article->user());
  EXPECT_EQ(article->user()->userId, "301");
  EXPECT_EQ(article->user()->username(), "小红");
  EXPECT_EQ(article->user()->masterType, 2);
  EXPECT_TRUE(article->user()->isMtUser);
  EXPECT_EQ(article->commentCount(), 4);
  EXPECT_TRUE(article->isTop());
  // Milliseconds, the fraction of a second kept.
  EXPECT_DOUBLE_EQ(article->submitTime(), 1700000000.123);
  EXPECT_EQ(article->submitTimeStr(), "5分钟前");
  ASSERT_TRUE(article->lastCommentTime());
  // lastCommentTime is optional and is present here because the record carries both the time and
  // its text.
  EXPECT_DOUBLE_EQ(*article->lastCommentTime(), 1700000100.5);
  EXPECT_EQ(article->lastCommentTimeStr(), "刚刚");
  EXPECT_EQ(article->shareURL(), "http://share.example/t");
  EXPECT_EQ(article->blockID(), 2);
  EXPECT_EQ(article->blockName(), "学习");
  EXPECT_EQ(article->type(), 1);
  EXPECT_EQ(article->typeName(), "精华");
}

// Each case removes or changes one field of a complete record. The case then states whether a
// topic comes back and what it holds. A topic needs either text or a picture, a numeric id, and
// its comment count, pinned flag, time, time text and share address. Grade, board, last comment
// and type are pairs that are taken only whole.
TEST_F(CommunityDecoders, TopicRecordsTakenOrDropped) {
  struct Case {
    const char* name;
    // Edits the record in place before it is decoded.
    std::function<void(Value&)> change;
    bool loggedIn;
    bool taken;
    // Runs only when a topic was returned; it gets the session user as well as the topic.
    std::function<void(const CommunityArticle&, const std::shared_ptr<User>& me)> check;
  };
  // Used by the dropped cases, whose check never runs because no topic comes back.
  const auto none = [](const CommunityArticle&, const std::shared_ptr<User>&) {};
  const std::vector<Case> cases = {
      {"picture without text", [](Value& r) { r.erase("content"); }, false, true,
       [](const CommunityArticle& a, const auto&) {
         EXPECT_FALSE(a.content());
         EXPECT_EQ(a.imageURL(), "http://img.example/t.jpg");
       }},
      {"neither text nor picture", [](Value& r) { r.erase("content"); r.erase("imgUrl"); }, true, false, none},
      // A record without its author is nobody's, least of all the reader's.
      {"author without a name, someone logged in", [](Value& r) { r["uInfo"].erase("uName"); }, true, true,
       [](const CommunityArticle& a, const auto&) { EXPECT_FALSE(a.user()); }},
      {"no author, someone logged in", [](Value& r) { r.erase("uInfo"); }, true, true,
       [](const CommunityArticle& a, const auto&) { EXPECT_FALSE(a.user()); }},
      {"no author, nobody logged in", [](Value& r) { r.erase("uInfo"); }, false, true,
       [](const CommunityArticle& a, const auto&) { EXPECT_FALSE(a.user()); }},
      {"id as text", [](Value& r) { r["id"] = "88"; }, true, false, none},
      {"no comment count", [](Value& r) { r.erase("commentCount"); }, true, false, none},
      {"no pinned flag", [](Value& r) { r.erase("top"); }, true, false, none},
      {"no time", [](Value& r) { r.erase("subTime"); }, true, false, none},
      {"no time text", [](Value& r) { r.erase("subTimeStr"); }, true, false, none},
      {"no share address", [](Value& r) { r.erase("shareUrl"); }, true, false, none},
      {"grade name without id", [](Value& r) { r["grade"].erase("id"); }, false, true,
       [](const CommunityArticle& a, const auto&) {
         // With its id missing, the grade pair is dropped whole: gradeID keeps -1 and the grade
         // name is absent, even though the record named one.
         EXPECT_EQ(a.gradeID(), -1);
         EXPECT_FALSE(a.grade());
       }},
      {"board id without name", [](Value& r) { r.erase("blockName"); }, false, true,
       [](const CommunityArticle& a, const auto&) {
         // A board pair without its name gives blockID 0 and an empty name, not an absent one, so
         // these fall back to defaults rather than to optionals.
         EXPECT_EQ(a.blockID(), 0);
         EXPECT_EQ(a.blockName(), "");
       }},
      {"last comment text without its time", [](Value& r) { r.erase("lastCmmTime"); }, false, true,
       [](const CommunityArticle& a, const auto&) {
         // Both halves of the last-comment pair are absent when only the text was sent.
         EXPECT_FALSE(a.lastCommentTime());
         EXPECT_FALSE(a.lastCommentTimeStr());
       }},
      {"type name without id", [](Value& r) { r["type"].erase("id"); }, false, true,
       [](const CommunityArticle& a, const auto&) {
         // Same as the board: type 0 with an empty name when the id is missing.
         EXPECT_EQ(a.type(), 0);
         EXPECT_EQ(a.typeName(), "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Logs out before each case so that a login from an earlier case cannot decide whether the
    // author is credited.
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    const auto me = c.loggedIn ? logInAs() : nullptr;
    Value record = topicRecord(88);
    c.change(record);
    const auto article = Service::decodeCommunityArticleJson(&record, nullptr);
    ASSERT_EQ(article != nullptr, c.taken);
    // Checked only when the case was taken, because the ASSERT has already matched the result
    // against c.taken.
    if (article) c.check(*article, me);
  }
}

// A topic that is handed in is filled only by a record with the same id. A record with another id
// returns null and leaves the topic as it was.
TEST_F(CommunityDecoders, TopicOfAnotherIdLeavesTheGivenTopicAlone) {
  auto held = std::make_shared<CommunityArticle>();
  held->setArticleID(7);
  held->setContent("原文");
  const Value other = topicRecord(8);
  // Id 8 against the given 7: nothing is returned, and the untouched content and still-empty
  // author show that nothing was written partway.
  EXPECT_FALSE(Service::decodeCommunityArticleJson(&other, held));
  EXPECT_EQ(held->content(), "原文");
  EXPECT_FALSE(held->user());

  const Value same = topicRecord(7);
  // The very object given is returned, now carrying the record's content.
  EXPECT_EQ(Service::decodeCommunityArticleJson(&same, held), held);
  EXPECT_EQ(held->content(), "题目 & 讨论");

  // A later record of the same topic that leaves its author out keeps the
  // author the topic has.
  const auto author = held->user();
  ASSERT_TRUE(author);
  Value anonymous = topicRecord(7);
  anonymous.erase("uInfo");
  EXPECT_EQ(Service::decodeCommunityArticleJson(&anonymous, held), held);
  // Pointer equality shows that the same User object stays in place.
  EXPECT_EQ(held->user(), author);
}

// floorRecord(61, 9, 4) is comment 61 of topic 9 on floor 4. A quote is taken only when the floor
// number and a nonzero comment id come together; otherwise both quote fields read -1. A floor
// already attached to a thread must belong to topic 9.
TEST_F(CommunityDecoders, FloorQuoteAndThread) {
  struct Case {
    const char* name;
    std::function<void(Value&)> change;
    long long heldTopic;  // 0: the floor has no topic yet
    bool taken;
    // Expected quote fields after decoding; -1 means the floor quotes nothing.
    long long quotedFloor;
    long long quotedComment;
  };
  // "floor 3 with comment id 0" sets both quote keys, but comment id 0 counts as no quote, so both
  // fields stay -1.
  const std::vector<Case> cases = {
      {"quotes nothing", [](Value&) {}, 0, true, -1, -1},
      {"quotes floor 3", [](Value& r) { r["quotedFloorNum"] = 3; r["quotedCmmId"] = 41; }, 0, true, 3, 41},
      {"floor 3 with comment id 0", [](Value& r) { r["quotedFloorNum"] = 3; r["quotedCmmId"] = 0; }, 0, true, -1, -1},
      {"comment id without floor", [](Value& r) { r["quotedCmmId"] = 41; }, 0, true, -1, -1},
      {"picture only, no author", [](Value& r) { r.erase("content"); r["imgUrl"] = "p"; r.erase("uInfo"); }, 0, true,
       -1, -1},
      {"no floor number", [](Value& r) { r.erase("floorNum"); }, 0, false, 0, 0},
      {"no topic id", [](Value& r) { r.erase("topicId"); }, 0, false, 0, 0},
      {"neither text nor picture", [](Value& r) { r.erase("content"); }, 0, false, 0, 0},
      {"held by its own thread", [](Value&) {}, 9, true, -1, -1},
      {"held by another thread", [](Value&) {}, 5, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value record = floorRecord(61, 9, 4);
    c.change(record);
    auto held = std::make_shared<CommunityComment>();
    std::shared_ptr<CommunityArticle> thread;
    // Attaches the held floor to a thread of that id before decoding; the floor must then agree
    // with that thread.
    if (c.heldTopic) {
      thread = std::make_shared<CommunityArticle>();
      thread->setArticleID(c.heldTopic);
      held->setArticle(thread);
    }
    const auto comment = Service::decodeCommunityCommentJson(&record, held);
    ASSERT_EQ(comment != nullptr, c.taken);
    if (!comment) {
      // A refused floor keeps the default comment id of -1, so no part of the record was written
      // into it.
      EXPECT_EQ(held->commentID(), -1);
      continue;
    }
    EXPECT_EQ(comment, held);
    ASSERT_TRUE(comment->article());
    if (thread) {
      // When a thread was held, it stays the same object. Otherwise the decoder attaches a topic
      // built from the record's topicId.
      EXPECT_EQ(comment->article(), thread);
    }
    // Holds in both branches: the thread id is 9, whether it came from the held topic or from the
    // record.
    EXPECT_EQ(comment->article()->articleID(), 9);
    EXPECT_EQ(comment->commentID(), 61);
    EXPECT_EQ(comment->floorNumber(), 4);
    EXPECT_EQ(comment->repliedFloorNumber(), c.quotedFloor);
    EXPECT_EQ(comment->repliedCommentID(), c.quotedComment);
  }
}

// Decoding a record that carries the session user's id, with no object given, returns the
// session's own User and updates it in place.
TEST_F(CommunityDecoders, LoggedInUsersRecordFillsTheSessionsOwnObject) {
  // The fixture's login gives the session user a picture address, and the empty uPicUrl below must
  // not replace it.
  const auto me = logInAs(kMyUserId, "旧名");
  const Value record{{"uId", kMyUserId}, {"uName", "新名"}, {"uPicUrl", ""}, {"type", 2}, {"fromMtClient", true}};
  const auto user = Service::decodeUserJson(&record, nullptr);
  EXPECT_EQ(user, me);
  EXPECT_EQ(me->username(), "新名");
  // An empty picture address keeps the one held.
  EXPECT_EQ(me->headURL, "http://img.example/me.jpg");
  // The record's type lands in type, while masterType reads 0 for this record.
  EXPECT_EQ(me->type, 2);
  EXPECT_EQ(me->masterType, 0);
  EXPECT_TRUE(me->isMtUser);
}

// A user record needs a name and a textual id. An object that is handed in is filled when its id
// is empty or matches the record. An object with another id refuses the record and is left as it
// was.
TEST_F(CommunityDecoders, UserRecordsTakenOrRefused) {
  struct Case {
    const char* name;
    Value record;
    std::string heldId;  // the object given; "-" gives none
    bool taken;
  };
  const std::vector<Case> cases = {
      {"new user", {{"uId", "5"}, {"uName", "a"}}, "-", true},
      {"no name", {{"uId", "5"}}, "-", false},
      {"id as number", {{"uId", 5}, {"uName", "a"}}, "-", false},
      {"given user of that id", {{"uId", "5"}, {"uName", "a"}}, "5", true},
      {"given user without id", {{"uId", "5"}, {"uName", "a"}}, "", true},
      {"given user of another id", {{"uId", "5"}, {"uName", "a"}}, "6", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<User> held;
    // "-" is the marker for passing no object at all, which is different from "" (an object whose
    // id is empty).
    if (c.heldId != "-") {
      held = std::make_shared<User>();
      held->userId = c.heldId;
      // An old name is set so that a refused record can be seen to leave the object alone.
      held->setUsername("旧");
    }
    const auto user = Service::decodeUserJson(&c.record, held);
    ASSERT_EQ(user != nullptr, c.taken);
    // When an object is given and accepted, the decoder returns that same object rather than a new
    // one.
    if (held && user) {
      EXPECT_EQ(user, held);
    }
    if (held && !user) {
      EXPECT_EQ(held->username(), "旧");
    }
  }
  // A null record gives null from each of the three decoders, whatever object is passed to fill.
  EXPECT_FALSE(Service::decodeUserJson(nullptr, nullptr));
  EXPECT_FALSE(Service::decodeCommunityArticleJson(nullptr, nullptr));
  EXPECT_FALSE(Service::decodeCommunityCommentJson(nullptr, nullptr));
}

}  // namespace community_decoders_test
}  // namespace
}  // namespace kelvo
