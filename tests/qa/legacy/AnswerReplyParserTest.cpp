/*
 * Tests AnswerReplyParser, which reads JSON service replies into question, answer, reply, status,
 * teacher-profile and adoption models and sets a code on a ServiceResultObject. Each reply starts
 * as a fixture file read by loadReply, is changed by setAt or removeAt at a dotted path, and is
 * wrapped by replyWith or replyWithBytes before it is parsed. The tests show these codes: 0 for a
 * reply that was read, -2049 where a required key is missing or has the wrong type, and -2048
 * where the reply's question id differs from the one asked for. The tests also check which parts
 * of the models are written before reading stops, and that malformed bodies leave the models
 * unchanged.
 */
#include "qa/legacy/AnswerReplyParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/master/TeacherInfo.h"
#include "account/model/User.h"
#include "capture/model/AudioSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/model/VipQuestionStatus.h"
#include "qa/subject/Subject.h"

namespace kelvo {
namespace {

using testing::loadReply;
using testing::removeAt;
using testing::replyWith;
using testing::setAt;
namespace parser = AnswerReplyParser;

// Only the question id is set here; "7101" matches the fixtures' question, so any other id in a
// reply gives -2048.
std::shared_ptr<UserAnswer> teacherAnswerOf(const std::string& questionId) {
  auto answer = std::make_shared<UserAnswer>();
  answer->question = std::make_shared<UserQuestion>();
  answer->question->questionId = questionId;
  return answer;
}

// What reading a teacher answer reply gave.
struct TeacherAnswerOutcome {
  std::int64_t code;
  bool questionFilled;
  bool answerFilled;
  bool statusRead;
  bool teacherRead;
};

// Parses into a fresh answer each call, so a flag that is already true can only come from this
// reply.
void expectTeacherAnswer(const Value& json, const TeacherAnswerOutcome& expected) {
  auto answer = teacherAnswerOf("7101");
  ServiceResultObject result;
  const auto found = parser::teacherAnswer(replyWith(json), *answer, result);
  EXPECT_EQ(result.code, expected.code);
  EXPECT_EQ(answer->question->latelyTime.has_value(), expected.questionFilled);
  EXPECT_EQ(answer->answerId != 0, expected.answerFilled);
  EXPECT_EQ(found && found->status != nullptr, expected.statusRead);
  EXPECT_EQ(found && found->teacherInfo != nullptr, expected.teacherRead);
  // Replies come only with a reply read to its status.
  if (!expected.statusRead) {
    EXPECT_TRUE(!found || found->replies.empty());
  }
}

TEST(AnswerReplyParser, TeacherAnswerFillsQuestionAnswerRepliesStatusAndTeacher) {
  auto answer = teacherAnswerOf("7101");
  ServiceResultObject result;
  // The complete fixture should fill every field, with code 0.
  const auto found = parser::teacherAnswer(replyWith(loadReply("teacher-answer.json")), *answer, result);
  EXPECT_EQ(result.code, 0);
  ASSERT_TRUE(found);

  const UserQuestion& question = *answer->question;
  EXPECT_EQ(question.proposer->userId, "u1");
  EXPECT_EQ(question.proposer->username(), "小红");
  EXPECT_EQ(question.content->text, "请老师讲解");
  EXPECT_EQ(question.status, 3);
  // The submission time is kept as seconds with its fraction, not rounded.
  EXPECT_DOUBLE_EQ(*question.time, 1700000000.5);
  EXPECT_EQ(question.latelyTime, "刚刚");
  ASSERT_NE(question.subject, nullptr);
  EXPECT_EQ(question.subject->courseId, 2);
  EXPECT_EQ(question.adoptCnt, 1);
  EXPECT_TRUE(question.audioAnswerEnable);
  EXPECT_EQ(question.appraisedType, 2);

  EXPECT_EQ(answer->answerId, 901);
  EXPECT_EQ(answer->content->text, "先画图");
  ASSERT_NE(answer->content->audio, nullptr);
  EXPECT_EQ(answer->content->audio->netURL(), "http://voice/a.mp3");
  EXPECT_EQ(answer->content->audio->duration(), 12);
  EXPECT_EQ(answer->answerer->userId, "t1");
  EXPECT_EQ(answer->answerer->headURL, "http://img/t1.jpg");
  EXPECT_EQ(answer->answerer->type, 3);
  EXPECT_TRUE(answer->answerer->isTeacher);
  EXPECT_EQ(answer->latelyTime, "1分钟前");
  EXPECT_EQ(answer->totalZwCnt, 2);
  EXPECT_FALSE(answer->isAdopted);

  // The third reply has no id.
  ASSERT_EQ(found->replies.size(), 2u);
  EXPECT_EQ(found->replies[0]->inquiryId, 31);
  EXPECT_EQ(found->replies[0]->content->text, "还是不懂");
  EXPECT_EQ(found->replies[0]->inquirer->userId, "u1");
  // A reply with no voice has a null audio, and a reply's own answer pointer is left null.
  EXPECT_EQ(found->replies[0]->answer, nullptr);
  EXPECT_EQ(found->replies[0]->content->audio, nullptr);
  EXPECT_TRUE(found->replies[1]->inquirer->isTeacher);
  // The second reply comes from a teacher and carries audio, which the first lacks.
  EXPECT_EQ(found->replies[1]->inquirer->masterType, 1);
  ASSERT_NE(found->replies[1]->content->audio, nullptr);
  EXPECT_EQ(found->replies[1]->content->audio->duration(), 5);

  ASSERT_NE(found->status, nullptr);
  EXPECT_EQ(found->status->questionState, 3);
  EXPECT_DOUBLE_EQ(*found->status->currentTime, 1700000200.0);
  EXPECT_EQ(found->status->expiredSecond, 2147483647.0);
  EXPECT_EQ(found->appraiseContent, "讲得太快");
  EXPECT_EQ(found->appraiseTime, "刚刚");
  ASSERT_NE(found->teacherInfo, nullptr);
  EXPECT_EQ(found->teacherInfo->teacherName, "王老师");
  // The teacher id is read as a number; the "teacher id as text" row shows that a quoted id makes
  // the profile count as unread.
  EXPECT_EQ(found->teacherInfo->teacherId, 301u);
  EXPECT_EQ(found->teacherInfo->adoptPercent, 97);
  EXPECT_EQ(found->teacherInfo->anum, 5400u);
}

TEST(AnswerReplyParser, TeacherAnswerEdits) {
  struct Row {
    const char* name;
    const char* path;
    // Removed when null; else the value put there.
    const char* replacement;
    std::int64_t code;
    bool questionFilled;
    bool answerFilled;
    bool statusRead;
    bool teacherRead;
  };
  // Each row edits one path of the full fixture; the expected outcome shows where reading stopped.
  // For example, with no question block the code stays 0 and the answer, status and teacher are
  // still read, while "another question" fails at once with -2048.
  const Row rows[] = {
      {"question without id", "result.value.wenTi.id", nullptr, -2049, false, false, false, false},
      {"question without asker", "result.value.wenTi.wenTiUserId", nullptr, -2049, false, false, false, false},
      {"question without state", "result.value.vipQState", nullptr, -2049, false, false, false, false},
      {"question not an object", "result.value.wenTi", "3", -2049, false, false, false, false},
      {"another question", "result.value.wenTi.id", "\"5001\"", -2048, false, false, false, false},
      // The teacher has not answered yet.
      {"no question", "result.value.wenTi", nullptr, 0, false, true, true, true},
      {"no teacher answer", "result.value.daAns", nullptr, 0, true, false, true, true},
      {"empty teacher answers", "result.value.daAns", "[]", 0, true, false, true, true},
      // An incomplete teacher answer ends the reading with the code as it is.
      {"teacher answer without time", "result.value.daAns.0.submitTime", nullptr, 0, true, false, false, false},
      {"teacher answer without author", "result.value.daAns.0.uId", nullptr, 0, true, false, false, false},
      {"teacher answer without id", "result.value.daAns.0.aId", nullptr, 0, true, false, false, false},
      {"answers not a list", "result.value.daAns", "{}", -2049, false, false, false, false},
      {"replies not a list", "result.value.replies", "\"x\"", -2049, false, false, false, false},
      // A failure after the question was read leaves it as it was.
      {"no status", "result.value.status", nullptr, -2049, false, false, false, false},
      {"no server time", "result.value.currTime", nullptr, -2049, false, false, false, false},
      {"teacher profile incomplete", "result.value.teacherArmourInfo.anum", nullptr, 0, true, true, true, false},
      {"teacher id as text", "result.value.teacherArmourInfo.id", "\"301\"", 0, true, true, true, false},
  };
  // Each row reloads the fixture, so edits from earlier rows never build up.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Value json = loadReply("teacher-answer.json");
    if (row.replacement) {
      // The replacement is parsed as JSON text, so "3" puts a number there, "\"5001\"" a string,
      // "[]" an empty list and "{}" an object.
      setAt(json, row.path, Value::parse(row.replacement));
    } else {
      removeAt(json, row.path);
    }
    expectTeacherAnswer(json, {row.code, row.questionFilled, row.answerFilled, row.statusRead, row.teacherRead});
  }
}

// Every required key of the teacher answer reply removed one at a time, in
// the order the reply is read: the question's keys fail the reply, the
// teacher answer's end the reading with the code unchanged, the status's
// fail it, and the teacher's profile needs all twelve.
TEST(AnswerReplyParser, TeacherAnswerNeedsEveryRequiredKey) {
  // Every key under one prefix is expected to give the same outcome when it alone is removed.
  struct Group {
    const char* prefix;
    std::vector<const char*> keys;
    TeacherAnswerOutcome outcome;
  };
  // "daAns.0." addresses the first element of the teacher-answer list.
  const Group groups[] = {
      {"result.value.wenTi.",
       {"id", "wenTiUserId", "submitTime", "submitTimeString", "grade", "course"},
       {-2049, false, false, false, false}},
      {"result.value.", {"vipQState", "status", "currTime"}, {-2049, false, false, false, false}},
      {"result.value.daAns.0.",
       {"aId", "uId", "uName", "submitTime", "submitTimeString"},
       {0, true, false, false, false}},
      {"result.value.teacherArmourInfo.",
       {"name", "id", "courseId", "courseName", "intro", "introDetail", "headIconUrl", "identity", "teachFeature",
        "adoptPercent", "onlineTime", "anum"},
       {0, true, true, true, false}},
  };
  for (const Group& group : groups) {
    for (const char* key : group.keys) {
      // For example, the prefix "result.value.wenTi." and the key "id" give
      // "result.value.wenTi.id".
      const std::string path = std::string(group.prefix) + key;
      SCOPED_TRACE(path);
      Value json = loadReply("teacher-answer.json");
      removeAt(json, path);
      expectTeacherAnswer(json, group.outcome);
    }
  }
  // The teacher's answer needs one of its text, picture or voice.
  SCOPED_TRACE("a teacher answer without content");
  Value silent = loadReply("teacher-answer.json");
  // Both keys must go: this test expects the missing content to end the reading just as a missing
  // required key does.
  removeAt(silent, "result.value.daAns.0.content");
  removeAt(silent, "result.value.daAns.0.voice");
  expectTeacherAnswer(silent, {0, true, false, false, false});
}

TEST(AnswerReplyParser, StatusNeedsAllThreeNumbers) {
  ServiceResultObject result;
  // A status reply is read on its own here, outside the teacher-answer reply.
  const auto status = parser::vipQuestionStatus(replyWith(loadReply("vip-question-status.json")), result);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->questionState, 1);
  EXPECT_DOUBLE_EQ(*status->currentTime, 1700000000.0);
  // expiredSecond keeps the fixture's fraction, 1800.5.
  EXPECT_DOUBLE_EQ(status->expiredSecond, 1800.5);

  for (const char* key : {"status", "currTime", "expiredMilSecond"}) {
    SCOPED_TRACE(key);
    Value json = loadReply("vip-question-status.json");
    // Removing any one of the three keys gives a null status with -2049; none of them is optional.
    removeAt(json, std::string("result.value.") + key);
    ServiceResultObject missing;
    EXPECT_EQ(parser::vipQuestionStatus(replyWith(json), missing), nullptr);
    EXPECT_EQ(missing.code, -2049);
  }
}

TEST(AnswerReplyParser, ReplyAndAdoptionValues) {
  Discuss entry;
  ServiceResultObject result;
  // A reply that was read fills the given Discuss in place with the new id and the time text.
  parser::addReply(replyWith(loadReply("teacher-reply.json")), entry, result);
  EXPECT_EQ(entry.inquiryId, 4401);
  EXPECT_EQ(entry.submitTime, "刚刚");

  Value noId = loadReply("teacher-reply.json");
  removeAt(noId, "result.value.mId");
  Discuss untouched;
  // The same result object is reused; its code is overwritten to -2049, and the new entry keeps
  // its defaults, 0 and no time.
  parser::addReply(replyWith(noId), untouched, result);
  EXPECT_EQ(result.code, -2049);
  EXPECT_EQ(untouched.inquiryId, 0);
  EXPECT_EQ(untouched.submitTime, std::nullopt);

  // Adoption values come back by value rather than as a pointer, so a missing field shows up as 0.
  const auto adoption = parser::adoptBestAnswer(replyWith(loadReply("adopt-best-answer.json")), result);
  EXPECT_EQ(adoption.returnPibbet, 10);
  EXPECT_EQ(adoption.awardJiFen, 3);
  Value noReturn = loadReply("adopt-best-answer.json");
  removeAt(noReturn, "result.value.returnPibBetNum");
  // Without returnPibBetNum the code stays 0 and awardJiFen is still read, so this field is
  // optional and its value falls back to 0.
  const auto partial = parser::adoptBestAnswer(replyWith(noReturn), result);
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(partial.returnPibbet, 0);
  EXPECT_EQ(partial.awardJiFen, 3);
}

// Each fixture yields named malformed bodies, and every body goes to all three parsers, so each
// parser meets bodies built for the others as well.
TEST(AnswerReplyParser, BadBodiesNeverChangeAModel) {
  for (const char* file : {"teacher-answer.json", "teacher-reply.json", "vip-question-status.json"}) {
    for (const auto& [name, body] : testing::malformedBodies(loadReply(file))) {
      SCOPED_TRACE(std::string(file) + ": " + name);
      auto answer = teacherAnswerOf("7101");
      Discuss entry;
      ServiceResultObject result;
      // replyWithBytes hands over raw bytes, not a Value, so bodies that are not valid JSON also
      // reach the parser.
      const auto found = parser::teacherAnswer(testing::replyWithBytes(body), *answer, result);
      // When a result still comes back, it must carry no replies and no teacher profile.
      EXPECT_TRUE(!found || (found->replies.empty() && !found->teacherInfo));
      EXPECT_EQ(answer->answerId, 0);
      EXPECT_EQ(answer->question->latelyTime, std::nullopt);
      parser::addReply(testing::replyWithBytes(body), entry, result);
      EXPECT_EQ(entry.inquiryId, 0);
      // The shared result's code is not checked; only the models and the returned status are.
      EXPECT_EQ(parser::vipQuestionStatus(testing::replyWithBytes(body), result), nullptr);
    }
  }
}

}  // namespace
}  // namespace kelvo
