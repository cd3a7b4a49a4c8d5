/*
 * Checks the QuestionReplyParser functions against canned JSON replies, with one fixture file per
 * reply kind chosen by fileOf. The parse helper runs the matching parser function on freshly built
 * models and a fresh ServiceResultObject, then folds what happened into an Outcome. Table-driven
 * tests load a fixture, remove or replace one key path with removeAt or setAt, and compare the
 * outcome's code, count and changed flag. The remaining tests call the parser functions directly
 * and read single fields of the models they build or fill.
 */
#include "qa/legacy/QuestionReplyParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserBuffer.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/Knowledge.h"
#include "qa/model/KnowledgeQuestion.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"

namespace kelvo {
namespace {
namespace question_reply_parser_test {

using testing::loadReply;
using testing::removeAt;
using testing::replyWith;
using testing::setAt;
namespace parser = QuestionReplyParser;

// One value per parser function exercised through parse; the same value also selects the fixture
// file in fileOf.
enum class Kind { kPropose, kProposeVip, kSupply, kSearch, kHall, kOwn, kSupplies, kDetail, kVipDetail, kRecommend };

const char* fileOf(Kind kind) {
  switch (kind) {
    case Kind::kPropose: return "propose-question.json";
    case Kind::kProposeVip: return "propose-vip-question.json";
    case Kind::kSupply: return "supply-question.json";
    case Kind::kSearch: return "search.json";
    case Kind::kHall: return "hall-page.json";
    case Kind::kOwn: return "my-questions.json";
    case Kind::kSupplies: return "supply-questions.json";
    case Kind::kDetail: return "question-detail.json";
    case Kind::kVipDetail: return "vip-question-detail.json";
    case Kind::kRecommend: return "recommend.json";
  }
  // Reached only for a value outside the listed enumerators, since each enumerator returns from
  // its own case; leaving out a default label lets switch warnings flag a Kind added without a
  // case.
  return "";
}

// What one parse gave: the code, the number of list entries (or 1 for a
// model made), and whether the model handed in was changed.
struct Outcome {
  std::int64_t code = 0;
  // For the propose, supply and detail kinds parse never sets this, so it stays 0. For
  // recommendations it counts the related questions plus one when a recommendation came back.
  std::size_t count = 0;
  bool changed = false;
};

// The question starts with id 7101 for the teacher detail and 5001 otherwise. The detail parsers
// answer -2048 when the reply names another question, as ADetailNeedsEveryKeyAndTheAskedQuestion
// shows with 5002, so these ids must match the fixtures for a code of 0. Whether a model changed
// is judged per kind by fields the parser fills and that start out empty.
Outcome parse(Kind kind, const Notification& reply) {
  ServiceResultObject result;
  Outcome outcome;
  // Held by shared_ptr because supplyQuestions takes the question itself as a shared pointer, not
  // a reference.
  auto question = std::make_shared<UserQuestion>();
  question->questionId = kind == Kind::kVipDetail ? "7101" : "5001";
  auto supply = std::make_shared<SupplyQuestion>();
  switch (kind) {
    case Kind::kPropose:
      // The id is cleared first, so an id present afterwards can only have come from the reply.
      question->questionId.reset();
      parser::proposeQuestion(reply, *question, result);
      outcome.changed = question->questionId.has_value();
      break;
    case Kind::kProposeVip:
      question->questionId.reset();
      parser::proposeVipQuestion(reply, *question, result);
      // Besides the id, the time fields count as a change, since a teacher question's reply also
      // carries its time.
      outcome.changed = question->questionId.has_value() || question->time || question->latelyTime;
      break;
    case Kind::kSupply:
      parser::supplyQuestion(reply, *supply, result);
      // Changed is read as a nonzero supplyId after the call.
      outcome.changed = supply->supplyId != 0;
      break;
    case Kind::kSearch:
      if (auto found = parser::searchQuestions(reply, result)) {
        outcome.count = found->list.size();
        // Checked on every search parse that returns a result, including the fault rows: the
        // page's currentCount must equal the number of entries actually kept, not the number the
        // reply listed.
        EXPECT_EQ(found->page->currentCount, found->list.size());
      }
      break;
    case Kind::kHall:
      if (auto found = parser::viewQuestions(reply, result)) outcome.count = found->size();
      break;
    case Kind::kOwn:
      // A throwaway owner; OwnQuestionsKeepTheirListOrderAndOwner checks that this pointer becomes
      // each question's proposer.
      if (auto found = parser::myQuestions(reply, std::make_shared<User>(), result)) outcome.count = found->size();
      break;
    case Kind::kSupplies:
      if (auto found = parser::supplyQuestions(reply, question, result)) outcome.count = found->size();
      // Judged apart from the returned list: the parser also attaches the supplements to the
      // question it was given, and a failed reply must attach none.
      outcome.changed = !question->supplyQuestions.empty();
      break;
    case Kind::kDetail:
      parser::questionDetail(reply, *question, result);
      // The question starts with only its id, so any of these three being set means the reply was
      // applied.
      outcome.changed = question->latelyTime || question->proposer || question->content;
      break;
    case Kind::kVipDetail:
      parser::vipQuestionDetail(reply, *question, result);
      outcome.changed = question->latelyTime || question->content || question->status != 0;
      break;
    case Kind::kRecommend:
      if (auto found = parser::recommendQuestions(reply, result)) {
        // With the recommend fixture this gives 2: the recommendation plus the one complete
        // related question.
        outcome.count = found->related.size() + (found->recommend ? 1 : 0);
      }
      break;
  }
  // Read after every kind, including when the parser returned nothing, so a failure's code reaches
  // the assertion.
  outcome.code = result.code;
  return outcome;
}

// Each fixture as shipped must parse with code 0; the rows give the expected entry count and
// whether the model handed in was changed.
TEST(QuestionReplyParser, ReadsEachFullReply) {
  struct Row {
    const char* name;
    Kind kind;
    std::size_t count;
    bool changed;
  };
  const Row rows[] = {
      {"post a question", Kind::kPropose, 0, true},
      {"post a teacher question", Kind::kProposeVip, 0, true},
      {"post a supplement", Kind::kSupply, 0, true},
      // The user question of course 99 has no catalogue subject.
      {"search", Kind::kSearch, 2, false},
      {"hall", Kind::kHall, 2, false},
      {"own questions", Kind::kOwn, 2, false},
      {"supplements", Kind::kSupplies, 2, true},
      {"detail", Kind::kDetail, 0, true},
      {"teacher detail", Kind::kVipDetail, 0, true},
      // The recommendation and the one complete related question.
      {"recommendations", Kind::kRecommend, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fixture is loaded fresh for each row, so no row sees another's data.
    const Outcome outcome = parse(row.kind, replyWith(loadReply(fileOf(row.kind))));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.count, row.count);
    EXPECT_EQ(outcome.changed, row.changed);
  }
}

// Keys at the reply level fail the whole reply with -2049 and count 0, while keys inside one list
// item drop only that item, leaving count 1 of 2. A wrong type behaves like a missing key: the
// supplement id given as the text "88" fails, and the search id given as the number 8001 drops
// entry 0. A hall course of 99 drops that hall item, whereas the detail test keeps the question
// with no subject.
TEST(QuestionReplyParser, AMissingOrWronglyTypedKeyFailsTheReplyOrLeavesTheItemOut) {
  struct Row {
    const char* name;
    Kind kind;
    const char* path;
    // Removed when null; else the value put there.
    const char* replacement;
    std::int64_t code;
    std::size_t count;
  };
  const Row rows[] = {
      {"question id", Kind::kPropose, "result.value.id", nullptr, -2049, 0},
      {"empty question id", Kind::kPropose, "result.value.id", "\"\"", -2049, 0},
      {"teacher question id", Kind::kProposeVip, "result.value.wenTiId", nullptr, -2049, 0},
      {"supplement id", Kind::kSupply, "result.value.questionExId", nullptr, -2049, 0},
      {"supplement id as text", Kind::kSupply, "result.value.questionExId", "\"88\"", -2049, 0},
      {"search list", Kind::kSearch, "result.value.searchRes", nullptr, -2049, 0},
      {"search pager total", Kind::kSearch, "result.value.pager.totalCount", nullptr, -2049, 0},
      {"search asker name", Kind::kSearch, "result.value.searchRes.0.userName", nullptr, 0, 1},
      {"search id as number", Kind::kSearch, "result.value.searchRes.0.qId", "8001", 0, 1},
      {"bank question grade", Kind::kSearch, "result.value.searchRes.1.gradeName", nullptr, 0, 1},
      {"search kind other", Kind::kSearch, "result.value.searchRes.1.type", "3", 0, 1},
      {"hall list", Kind::kHall, "result.value.qs", nullptr, -2049, 0},
      {"hall id", Kind::kHall, "result.value.qs.0.id", nullptr, 0, 1},
      {"hall time", Kind::kHall, "result.value.qs.0.submitTime", nullptr, 0, 1},
      {"hall time text", Kind::kHall, "result.value.qs.0.submitTimeString", nullptr, 0, 1},
      {"hall grade", Kind::kHall, "result.value.qs.0.grade", nullptr, 0, 1},
      {"hall course", Kind::kHall, "result.value.qs.0.course", nullptr, 0, 1},
      {"hall course outside the catalogue", Kind::kHall, "result.value.qs.0.course", "99", 0, 1},
      {"hall asker", Kind::kHall, "result.value.qs.0.uId", nullptr, 0, 1},
      {"hall asker name", Kind::kHall, "result.value.qs.0.uName", nullptr, 0, 1},
      {"hall answer count", Kind::kHall, "result.value.qs.0.answerNum", nullptr, 0, 1},
      // Its only content is the picture.
      {"hall picture", Kind::kHall, "result.value.qs.1.imgUrl", nullptr, 0, 1},
      {"own news count", Kind::kOwn, "result.value.upQs.0.daMsgNum", nullptr, 0, 1},
      {"own status", Kind::kOwn, "result.value.wenTis.0.status", nullptr, 0, 1},
      {"own list with news", Kind::kOwn, "result.value.upQs", nullptr, 0, 1},
      {"supplement list", Kind::kSupplies, "result.value.questionEx", nullptr, -2049, 0},
      {"supplement item id", Kind::kSupplies, "result.value.questionEx.0.wentiExId", nullptr, 0, 1},
      {"recommended analysis", Kind::kRecommend, "result.value.recommend.analysis", nullptr, -2049, 0},
      {"recommended answers", Kind::kRecommend, "result.value.recommend.answers", "\"x=2\"", -2049, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Value json = loadReply(fileOf(row.kind));
    if (row.replacement) {
      // The replacement is JSON text, so "\"\"" puts an empty string at the path and "3" puts a
      // number.
      setAt(json, row.path, Value::parse(row.replacement));
    } else {
      removeAt(json, row.path);
    }
    const Outcome outcome = parse(row.kind, replyWith(json));
    EXPECT_EQ(outcome.code, row.code);
    EXPECT_EQ(outcome.count, row.count);
    // A failed reply changes no model.
    if (row.code != 0) {
      EXPECT_FALSE(outcome.changed);
    }
  }
}

// Every key a reply kind requires, removed one at a time from its documented
// reply: a key of the reply fails it (-2049, nothing made), a key of a list
// item leaves that item out and the rest stand.
TEST(QuestionReplyParser, EveryRequiredKeyIsNeeded) {
  // Each key in keys is appended to prefix and removed alone; every removal in a group expects the
  // same code and count.
  struct Group {
    Kind kind;
    const char* prefix;
    std::vector<const char*> keys;
    std::int64_t code;
    std::size_t count;
  };
  const Group groups[] = {
      {Kind::kProposeVip, "result.value.", {"wenTiId"}, -2049, 0},
      {Kind::kSearch, "result.value.", {"searchRes", "pager"}, -2049, 0},
      {Kind::kSearch,
       "result.value.pager.",
       {"pageIndex", "limit", "pageCount", "offset", "totalCount"},
       -2049,
       0},
      // The user question (its only content is the text)...
      {Kind::kSearch,
       "result.value.searchRes.0.",
       {"qId", "type", "submitTime", "submitTimeStr", "userId", "userName", "aNum", "course", "grade", "content"},
       0,
       1},
      // ...and the bank question.
      {Kind::kSearch, "result.value.searchRes.1.", {"qId", "type", "content", "gradeName", "courseName"}, 0, 1},
      {Kind::kOwn,
       "result.value.upQs.0.",
       {"id", "submitTime", "submitTimeString", "status", "answerNum", "grade", "course", "content", "daMsgNum",
        "zwMsgNum"},
       0,
       1},
      // Its only content is the picture.
      {Kind::kOwn,
       "result.value.wenTis.0.",
       {"id", "submitTime", "submitTimeString", "status", "answerNum", "grade", "course", "imgUrl"},
       0,
       1},
      {Kind::kSupplies, "result.value.questionEx.0.", {"wentiExId", "status", "content"}, 0, 1},
      {Kind::kSupplies, "result.value.questionEx.1.", {"imgUrl"}, 0, 1},
      {Kind::kRecommend, "result.value.recommend.", {"id", "question", "analysis", "answers"}, -2049, 0},
      // The recommendation stays; the related question goes.
      {Kind::kRecommend, "result.value.j1f3SysQas.0.", {"id", "question"}, 0, 1},
  };
  for (const Group& group : groups) {
    for (const char* key : group.keys) {
      // For example, the prefix "result.value.pager." and the key "limit" give the path
      // "result.value.pager.limit".
      const std::string path = std::string(group.prefix) + key;
      // The trace names both the fixture and the removed path, so a failure points at the exact
      // key.
      SCOPED_TRACE(std::string(fileOf(group.kind)) + " without " + path);
      // Reloaded for each key so exactly one key is missing per parse.
      Value json = loadReply(fileOf(group.kind));
      removeAt(json, path);
      const Outcome outcome = parse(group.kind, replyWith(json));
      EXPECT_EQ(outcome.code, group.code);
      EXPECT_EQ(outcome.count, group.count);
      if (group.code != 0) {
        EXPECT_FALSE(outcome.changed);
      }
    }
  }
}

// A detail reply differs from a list in that any missing key fails it with -2049 and leaves the
// question untouched. A reply for a different question id fails with -2048.
TEST(QuestionReplyParser, ADetailNeedsEveryKeyAndTheAskedQuestion) {
  const char* required[] = {"id",  "status", "submitTime", "submitTimeString", "uId",         "uName",  "upicUrl",
                            "grade", "course", "answerNum", "awardPibbet",     "adoptNum", "qiangDa"};
  for (const char* key : required) {
    SCOPED_TRACE(key);
    Value json = loadReply("question-detail.json");
    removeAt(json, std::string("result.value.") + key);
    const Outcome outcome = parse(Kind::kDetail, replyWith(json));
    EXPECT_EQ(outcome.code, -2049);
    EXPECT_FALSE(outcome.changed);
  }
  // The teacher detail nests the question's own keys under wenTi, while vipQState and acceptVoice
  // sit directly under value.
  const char* vipRequired[] = {"wenTi.id",    "vipQState",   "wenTi.submitTime", "wenTi.submitTimeString",
                               "wenTi.grade", "wenTi.course", "acceptVoice"};
  for (const char* key : vipRequired) {
    SCOPED_TRACE(key);
    Value json = loadReply("vip-question-detail.json");
    removeAt(json, std::string("result.value.") + key);
    const Outcome outcome = parse(Kind::kVipDetail, replyWith(json));
    EXPECT_EQ(outcome.code, -2049);
    EXPECT_FALSE(outcome.changed);
  }

  Value other = loadReply("question-detail.json");
  // The reply now names 5002 while parse asks for 5001.
  setAt(other, "result.value.id", "5002");
  EXPECT_EQ(parse(Kind::kDetail, replyWith(other)).code, -2048);
  // Parsed a second time because each parse call builds its own models; the change flag must be
  // false for the mismatched id as well as the code.
  EXPECT_FALSE(parse(Kind::kDetail, replyWith(other)).changed);
  Value otherVip = loadReply("vip-question-detail.json");
  setAt(otherVip, "result.value.wenTi.id", "5002");
  EXPECT_EQ(parse(Kind::kVipDetail, replyWith(otherVip)).code, -2048);
  EXPECT_FALSE(parse(Kind::kVipDetail, replyWith(otherVip)).changed);
}

// For every kind, malformedBodies derives bad bodies from that kind's fixture and sends them as
// raw bytes. No code is asserted, only that no model changed and no entries came back.
TEST(QuestionReplyParser, BadBodiesNeverChangeAModel) {
  const Kind kinds[] = {Kind::kPropose,  Kind::kProposeVip, Kind::kSupply, Kind::kSearch,    Kind::kHall,
                        Kind::kOwn,      Kind::kSupplies,   Kind::kDetail, Kind::kVipDetail, Kind::kRecommend};
  for (Kind kind : kinds) {
    // Each entry pairs a label, used in the trace, with the body bytes.
    for (const auto& [name, body] : testing::malformedBodies(loadReply(fileOf(kind)))) {
      SCOPED_TRACE(std::string(fileOf(kind)) + ": " + name);
      const Outcome outcome = parse(kind, testing::replyWithBytes(body));
      EXPECT_FALSE(outcome.changed);
      EXPECT_EQ(outcome.count, 0u);
    }
  }
}

TEST(QuestionReplyParser, AServerFailureChangesNothing) {
  const Kind kinds[] = {Kind::kPropose, Kind::kSupply, Kind::kHall, Kind::kSupplies, Kind::kDetail, Kind::kVipDetail};
  for (Kind kind : kinds) {
    SCOPED_TRACE(fileOf(kind));
    Value json = loadReply(fileOf(kind));
    // A nonzero server code in the reply envelope must be passed through as the result code and
    // stop all parsing, even though the rest of the fixture is complete.
    setAt(json, "result.resultCode.code", 1);
    const Outcome outcome = parse(kind, replyWith(json));
    EXPECT_EQ(outcome.code, 1);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.count, 0u);
  }
}

// Seeds the user buffer with u1 under an old name before parsing. The hall parser must reuse that
// same User object for the asker, which is checked by pointer equality, and overwrite its name,
// picture and masterType from the reply.
TEST(QuestionReplyParser, HallQuestionsCarryTheirKeysAndBufferedAskers) {
  auto known = UserBuffer::getInstance()->getUserByBaseInfo("u1", std::string("旧名"), std::nullopt);
  ServiceResultObject result;
  const auto questions = parser::viewQuestions(replyWith(loadReply("hall-page.json")), result);
  ASSERT_TRUE(questions);
  ASSERT_EQ(questions->size(), 2u);
  const UserQuestion& full = *(*questions)[0];
  EXPECT_EQ(full.questionId, "5001");
  EXPECT_EQ(full.content->text, "三角形内角和是多少？");
  EXPECT_EQ(full.content->photoURL, "http://img/q1.jpg");
  EXPECT_EQ(full.time, 1700000000.0);
  EXPECT_EQ(full.latelyTime, "刚刚");
  ASSERT_NE(full.subject, nullptr);
  EXPECT_EQ(full.subject->gradeId, 3);
  EXPECT_EQ(full.subject->courseId, 2);
  // The buffered asker, its name and picture updated.
  EXPECT_EQ(full.proposer, known);
  EXPECT_EQ(known->username(), "小红");
  EXPECT_EQ(known->headURL, "http://img/u1.jpg");
  EXPECT_EQ(known->masterType, 2);
  EXPECT_EQ(full.answerCnt, 4);
  EXPECT_EQ(full.goodAnswerCnt, 1);
  EXPECT_EQ(full.qiangdaCnt, 3);
  EXPECT_EQ(full.pibbetCnt, 20);
  EXPECT_EQ(full.type, 2);
  EXPECT_EQ(full.state, 1);
  // The second hall item has no text; its pibbetCnt reads 0 and its type 1, unlike the full item's
  // 20 and 2.
  const UserQuestion& bare = *(*questions)[1];
  EXPECT_EQ(bare.content->text, std::nullopt);
  EXPECT_EQ(bare.type, 1);
  EXPECT_EQ(bare.pibbetCnt, 0);
  EXPECT_EQ(bare.state, 1);
}

// Entries from upQs, which carry news counts, come first and are not marked as browsed. Entries
// from wenTis follow with isBrowse set. Every question gets the owner passed in as its proposer.
TEST(QuestionReplyParser, OwnQuestionsKeepTheirListOrderAndOwner) {
  auto owner = std::make_shared<User>();
  ServiceResultObject result;
  const auto questions = parser::myQuestions(replyWith(loadReply("my-questions.json")), owner, result);
  ASSERT_TRUE(questions);
  ASSERT_EQ(questions->size(), 2u);
  const UserQuestion& news = *(*questions)[0];
  EXPECT_EQ(news.questionId, "6001");
  EXPECT_EQ(news.proposer, owner);
  EXPECT_EQ(news.newAnswerCnt, 2);
  EXPECT_EQ(news.newInquiryCnt, 1);
  EXPECT_EQ(news.qiangdaCnt, 1);
  EXPECT_EQ(news.adoptCnt, 1);
  EXPECT_EQ(news.appraisedType, 1);
  EXPECT_FALSE(news.isBrowse);
  const UserQuestion& plain = *(*questions)[1];
  EXPECT_EQ(plain.questionId, "6002");
  EXPECT_TRUE(plain.isBrowse);
  EXPECT_EQ(plain.type, 0);

  // Unlike the hall list, where a missing qs fails the reply, removing both own lists still gives
  // code 0 and an empty list rather than no result.
  Value neither = loadReply("my-questions.json");
  removeAt(neither, "result.value.upQs");
  removeAt(neither, "result.value.wenTis");
  // The same result object is reused, so the code checked next is the one this second call wrote.
  const auto empty = parser::myQuestions(replyWith(neither), owner, result);
  EXPECT_EQ(result.code, 0);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// A user entry becomes a UserQuestion and a bank entry a KnowledgeQuestion, told apart here by
// dynamic_pointer_cast on the shared list. The page fields come from pager, except currentCount,
// which counts the kept entries.
TEST(QuestionReplyParser, SearchMakesUserAndBankQuestionsAndCountsOnlyThoseKept) {
  ServiceResultObject result;
  const auto found = parser::searchQuestions(replyWith(loadReply("search.json")), result);
  EXPECT_EQ(result.code, 0);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->page->pageIndex, 1u);
  EXPECT_EQ(found->page->pageCount, 3u);
  EXPECT_EQ(found->page->totalCount, 25u);
  EXPECT_EQ(found->page->limit, 10u);
  EXPECT_EQ(found->page->currentCount, 2u);
  ASSERT_EQ(found->list.size(), 2u);
  auto user = std::dynamic_pointer_cast<UserQuestion>(found->list[0]);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->questionId, "8001");
  EXPECT_EQ(user->type, 1);
  EXPECT_EQ(user->latelyTime, "昨天");
  EXPECT_EQ(user->answerCnt, 2);
  EXPECT_EQ(user->proposer->userId, "u3");
  EXPECT_EQ(user->proposer->headURL, "http://img/u3.jpg");
  auto bank = std::dynamic_pointer_cast<KnowledgeQuestion>(found->list[1]);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->questionId, "9001");
  EXPECT_EQ(bank->content->text, "求根公式");
  EXPECT_EQ(bank->gradeName, "初三");
  EXPECT_EQ(bank->courseName, "数学");
}

TEST(QuestionReplyParser, DetailFillsTheQuestionAndKeepsItWithoutASubjectOutsideTheCatalogue) {
  auto question = std::make_shared<UserQuestion>();
  question->questionId = "5001";
  // Three placeholder users are put in so the test can show that parsing replaces atUsers rather
  // than appending to it.
  question->atUsers = {std::make_shared<User>(), std::make_shared<User>(), std::make_shared<User>()};
  ServiceResultObject result;
  parser::questionDetail(replyWith(loadReply("question-detail.json")), *question, result);
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(question->state, 1);
  EXPECT_EQ(question->proposer->userId, "u1");
  EXPECT_EQ(question->proposer->bubbleId, 4);
  EXPECT_EQ(question->proposer->masterType, 2);
  EXPECT_EQ(question->adoptCnt, 1);
  EXPECT_EQ(question->qiangdaCnt, 3);
  EXPECT_FALSE(question->audioAnswerEnable);
  EXPECT_TRUE(question->isHasMyAnswer);
  EXPECT_EQ(question->shenyouUserIds, (std::vector<std::string>{"u7", "u8"}));
  // The single shenyouUserId is the first entry of shenyouUserIds.
  EXPECT_EQ(question->shenyouUserId, "u7");
  // Only the helper with both id and name.
  ASSERT_EQ(question->atUsers.size(), 1u);
  EXPECT_EQ(question->atUsers[0]->userId, "u9");

  // The same question is parsed again with course 99. The reply still succeeds, but the subject
  // becomes null and the other fields are applied.
  Value outside = loadReply("question-detail.json");
  setAt(outside, "result.value.course", 99);
  parser::questionDetail(replyWith(outside), *question, result);
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(question->subject, nullptr);
  EXPECT_EQ(question->latelyTime, "刚刚");
}

// proposeVipQuestion gives the question id 7101, which is why parse uses 7101 for the teacher
// detail. The time has a fractional part and is compared with EXPECT_DOUBLE_EQ; the later detail
// parse must leave it the same.
TEST(QuestionReplyParser, TeacherQuestionTimesAreMilliseconds) {
  auto question = std::make_shared<UserQuestion>();
  ServiceResultObject result;
  parser::proposeVipQuestion(replyWith(loadReply("propose-vip-question.json")), *question, result);
  EXPECT_EQ(question->questionId, "7101");
  EXPECT_DOUBLE_EQ(*question->time, 1700000000.5);

  parser::vipQuestionDetail(replyWith(loadReply("vip-question-detail.json")), *question, result);
  EXPECT_EQ(result.code, 0);
  EXPECT_DOUBLE_EQ(*question->time, 1700000000.5);
  EXPECT_EQ(question->status, 2);
  EXPECT_EQ(question->appraisedType, 2);
  EXPECT_TRUE(question->audioAnswerEnable);
}

// The recommendation keeps its analysis, two answer parts, option and one knowledge entry, and the
// related list keeps only the one entry that has both id and question.
TEST(QuestionReplyParser, RecommendationKeepsOnlyTextEntriesAndCompleteParts) {
  ServiceResultObject result;
  const auto found = parser::recommendQuestions(replyWith(loadReply("recommend.json")), result);
  ASSERT_TRUE(found);
  ASSERT_NE(found->recommend, nullptr);
  const KnowledgeQuestion& recommend = *found->recommend;
  EXPECT_EQ(recommend.questionId, "s1");
  EXPECT_EQ(recommend.content->text, "解方程 x²=4");
  EXPECT_EQ(recommend.resolving->content->text, "开平方");
  ASSERT_EQ(recommend.answer->contents.size(), 2u);
  // std::get throws bad_variant_access if the second answer part is not a SystemTalking, which
  // fails the test.
  EXPECT_EQ(std::get<std::shared_ptr<SystemTalking>>(recommend.answer->contents[1])->text, "x=-2");
  ASSERT_NE(recommend.option, nullptr);
  EXPECT_EQ(recommend.option->contents.size(), 2u);
  ASSERT_EQ(recommend.knowledgesAnswers.size(), 1u);
  EXPECT_EQ(recommend.knowledgesAnswers[0]->name, "平方根");
  ASSERT_EQ(found->related.size(), 1u);
  EXPECT_EQ(found->related[0]->questionId, "12");
  EXPECT_EQ(found->related[0]->knowledgesNames, (std::vector<std::string>{"平方根"}));
}

// knowledgeQuestion does not build a model: on success it returns the reply body unchanged. The
// test checks this by comparing against the dumped fixture byte for byte.
TEST(QuestionReplyParser, BankQuestionGoesOnAsTheReplyText) {
  const std::string text = loadReply("knowledge-question.json").dump();
  ServiceResultObject result;
  EXPECT_EQ(parser::knowledgeQuestion(testing::replyWithBytes(text), result), text);
  EXPECT_EQ(result.code, 0);
  // Bytes that are not UTF-8 are no reply.
  EXPECT_EQ(parser::knowledgeQuestion(testing::replyWithBytes("{\"a\":\"\xff\"}"), result), std::nullopt);
  // The code set by the failing call is nonzero, even though the same result object held 0 from
  // the call before.
  EXPECT_NE(result.code, 0);
}

}  // namespace question_reply_parser_test
}  // namespace
}  // namespace kelvo
