// The bundle's mapping configurations of questions, answers, discussion
// entries and bank questions, each applied to a small reply of the shape its
// server endpoint gives, checked field by field.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "capture/model/AudioSource.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Json.h"
#include "qa/QaRegistration.h"
#include "qa/model/Discuss.h"
#include "qa/model/Praise.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"

namespace kelvo {
namespace {
namespace mapping_configuration_test {

// Wraps a value in the result, resultCode and value shape the server replies use, always with code
// 0 and detail ok.
Value envelope(Value value) {
  return {{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}}, {"value", std::move(value)}}}};
}

// registerQa runs on every call, so each test can map without earlier setup. The named
// configuration is then applied with optional arguments such as a target object, an owner or
// flags.
JsonMappedValue map(const Value& json, const char* name, const JsonMappedValue& arguments = {}) {
  registerQa();
  return JsonDeserializer::shareDeserializer()->deserialize(json, name, arguments);
}

// Runs map and reads the result as a list of T, for configurations that produce arrays.
template <typename T>
std::vector<std::shared_ptr<T>> mapList(const Value& json, const char* name, const JsonMappedValue& arguments = {}) {
  return map(json, name, arguments).objectsAs<T>();
}

// ASSERT_NE inside a helper returns only from the helper, so the calling test goes on after a null
// subject. The names compared are those the subject lookup gives for the ids.
void expectSubject(const std::shared_ptr<Subject>& subject, std::int64_t grade, std::int64_t course,
                   const char* gradeName, const char* courseName) {
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(subject->gradeId, grade);
  EXPECT_EQ(subject->courseId, course);
  EXPECT_EQ(subject->gradeName, gradeName);
  EXPECT_EQ(subject->courseName, courseName);
}

// A hall item with every key, and one with only what identifies it.
const Value kHallItems = Value::array({
    {{"id", "101"},          {"content", "题目"},        {"imgUrl", "http://p/1.jpg"}, {"submitTime", 1700000000},
     {"submitTimeString", "3分钟前"}, {"course", 2}, {"grade", 3},        {"uId", "u1"},
     {"uName", "甲"},          {"upicUrl", "http://h/1.jpg"}, {"starType", 2},     {"answerNum", 4},
     {"goodAnswerNum", 1},    {"qiangDa", 2},             {"awardPibbet", 20},          {"type", 2}},
    {{"id", "102"}, {"course", 1}, {"grade", 1}, {"uId", "u2"}, {"uName", "乙"}},
});

// The hall and friends configurations read the same keys, so one loop checks both. On the full
// item, submitTime becomes the double time and imgUrl the content photo. starType becomes the
// proposer's masterType, qiangDa becomes qiangdaCnt and awardPibbet becomes pibbetCnt. The second
// item, with only id, subject and asker, shows the values missing keys leave.
TEST(MappingConfiguration, HallAndFriendsListsFillEveryQuestionField) {
  for (const char* name : {"getUserQuestionList", "getFriendsQuestions"}) {
    SCOPED_TRACE(name);
    auto questions = mapList<UserQuestion>(envelope({{"qs", kHallItems}}), name);
    ASSERT_EQ(questions.size(), 2u);
    const UserQuestion& full = *questions[0];
    EXPECT_EQ(full.questionId, "101");
    ASSERT_NE(full.content, nullptr);
    EXPECT_EQ(full.content->text, "题目");
    EXPECT_EQ(full.content->photoURL, "http://p/1.jpg");
    EXPECT_EQ(full.time, 1700000000.0);
    EXPECT_EQ(full.latelyTime, "3分钟前");
    // The reply's grade 3 and course 2 become gradeId 3 and courseId 2; expectSubject takes grade
    // first.
    expectSubject(full.subject, 3, 2, "初二", "数学");
    ASSERT_NE(full.proposer, nullptr);
    EXPECT_EQ(full.proposer->userId, "u1");
    EXPECT_EQ(full.proposer->username(), "甲");
    EXPECT_EQ(full.proposer->headURL, "http://h/1.jpg");
    EXPECT_EQ(full.proposer->masterType, 2);
    EXPECT_EQ(full.answerCnt, 4);
    EXPECT_EQ(full.state, 1);  // the hall is always open questions
    EXPECT_EQ(full.goodAnswerCnt, 1);
    EXPECT_EQ(full.qiangdaCnt, 2);
    EXPECT_EQ(full.pibbetCnt, 20);
    EXPECT_EQ(full.type, 2);

    const UserQuestion& bare = *questions[1];
    EXPECT_EQ(bare.type, 1);  // a hall entry without a type is an ordinary question
    EXPECT_EQ(bare.state, 1);
    EXPECT_EQ(bare.goodAnswerCnt, 0);
    EXPECT_EQ(bare.pibbetCnt, 0);
    EXPECT_EQ(bare.proposer->masterType, 0);
    expectSubject(bare.subject, 1, 1, "小学", "语文");
  }
}

// The owner passed as the user argument becomes each question's proposer by pointer identity,
// including on the item with only an id. Keys differ from the hall: status gives state, lower-case
// qiangda gives qiangdaCnt and appraise gives appraisedType. daMsgNum gives newAnswerCnt and
// zwMsgNum gives newInquiryCnt. A missing type maps to 0 here, not 1 as in the hall.
TEST(MappingConfiguration, OwnQuestionsBelongToTheGivenUserAndLackingATypeAreZero) {
  auto owner = std::make_shared<User>();
  owner->userId = "me";
  const Value items = Value::array({
      {{"id", "201"}, {"content", "c"}, {"status", 2},   {"qiangda", 3},  {"adoptNum", 1},  {"appraise", 2},
       {"daMsgNum", 4}, {"zwMsgNum", 5}, {"answerNum", 6}, {"course", 1},  {"grade", 2},     {"type", 3}},
      {{"id", "202"}},
  });
  auto questions =
      mapList<UserQuestion>(envelope({{"wenTis", items}}), "getUserQuestions", JsonMappedValue::dictionary({{"user", owner}}));
  ASSERT_EQ(questions.size(), 2u);
  const UserQuestion& first = *questions[0];
  EXPECT_EQ(first.proposer, owner);
  EXPECT_EQ(first.type, 3);
  EXPECT_EQ(first.state, 2);
  EXPECT_EQ(first.qiangdaCnt, 3);
  EXPECT_EQ(first.adoptCnt, 1);
  EXPECT_EQ(first.appraisedType, 2);
  EXPECT_EQ(first.newAnswerCnt, 4);
  EXPECT_EQ(first.newInquiryCnt, 5);
  EXPECT_EQ(first.answerCnt, 6);
  expectSubject(first.subject, 2, 1, "初一", "语文");
  EXPECT_EQ(questions[1]->type, 0);
  EXPECT_EQ(questions[1]->proposer, owner);
}

// The isCollected argument, passed as JSON true, marks each question collected. The asker is built
// from uId and uName, and a missing type again reads as 0.
TEST(MappingConfiguration, CollectedQuestionsComeOutCollectedWithTheirAskers) {
  const Value items = Value::array({{{"id", "301"}, {"uId", "u3"}, {"uName", "丙"}}});
  auto questions = mapList<UserQuestion>(envelope({{"wenTis", items}}), "getUserCollections",
                                         JsonMappedValue::dictionary({{"isCollected", JsonMappedValue(Value(true))}}));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0]->isCollected);
  ASSERT_NE(questions[0]->proposer, nullptr);
  EXPECT_EQ(questions[0]->proposer->username(), "丙");
  EXPECT_EQ(questions[0]->type, 0);
}

// The passed question is filled and also returned, so both pointers match. The preset
// shenyouUserIds is replaced by the reply's list, and shenyouUserId takes its first entry. qiPaoId
// becomes the proposer's bubbleId and acceptVoice false disables audio answers. qiuZhuUserMms
// entries become atUsers. With no starType, masterType stays 0.
TEST(MappingConfiguration, QuestionDetailFillsTheGivenQuestionInPlace) {
  auto question = std::make_shared<UserQuestion>();
  question->shenyouUserIds = {"old"};
  const Value wenTi = {{"id", "401"},
                       {"content", "详情"},
                       {"imgUrl", "http://p/4.jpg"},
                       {"submitTime", 1700000100},
                       {"submitTimeString", "昨天"},
                       {"course", 9},
                       {"grade", 7},
                       {"uId", "u4"},
                       {"uName", "丁"},
                       {"upicUrl", "http://h/4.jpg"},
                       {"qiPaoId", 5},
                       {"answerNum", 2},
                       {"status", 1},
                       {"qiangDa", 1},
                       {"awardPibbet", 30},
                       {"adoptNum", 1},
                       {"acceptVoice", false},
                       {"hasMyAnswer", true},
                       {"shenYouUserIds", {"u7", "u8"}},
                       {"qiuZhuUserMms", {{{"uId", "u9"}, {"uName", "戊"}}}}};
  JsonMappedValue result = map(envelope({{"wenTi", wenTi}, {"questionEx", Value::array()}}), "getUserQuestionDetail",
                               JsonMappedValue::dictionary({{"question", question}}));
  EXPECT_EQ(result.objectAs<UserQuestion>(), question);
  EXPECT_EQ(question->questionId, "401");
  EXPECT_EQ(question->content->text, "详情");
  EXPECT_EQ(question->latelyTime, "昨天");
  expectSubject(question->subject, 7, 9, "高三", "地理");
  ASSERT_NE(question->proposer, nullptr);
  EXPECT_EQ(question->proposer->bubbleId, 5);
  EXPECT_EQ(question->proposer->masterType, 0);
  EXPECT_EQ(question->answerCnt, 2);
  EXPECT_EQ(question->state, 1);
  EXPECT_EQ(question->pibbetCnt, 30);
  EXPECT_EQ(question->adoptCnt, 1);
  EXPECT_FALSE(question->isAudioAnswerEnable());
  EXPECT_TRUE(question->isHasMyAnswer);
  EXPECT_EQ(question->shenyouUserIds, (std::vector<std::string>{"u7", "u8"}));
  EXPECT_EQ(question->shenyouUserId, "u7");
  ASSERT_EQ(question->atUsers.size(), 1u);
  EXPECT_EQ(question->atUsers[0]->userId, "u9");
  EXPECT_EQ(question->atUsers[0]->username(), "戊");
}

// Supplements come from the questionEx array of the same reply that carries wenTi. wentiExId gives
// supplyId, status gives state, and content and imgUrl fill the content.
TEST(MappingConfiguration, SupplementsOfTheMergedDetailReply) {
  const Value ex = Value::array({{{"wentiExId", 11}, {"status", 1}, {"content", "补充"}, {"imgUrl", "http://p/s.jpg"}}});
  auto supplies = mapList<SupplyQuestion>(envelope({{"wenTi", {{"id", "1"}}}, {"questionEx", ex}}), "getSupplyQuestionList");
  ASSERT_EQ(supplies.size(), 1u);
  EXPECT_EQ(supplies[0]->supplyId, 11);
  EXPECT_EQ(supplies[0]->state, 1);
  EXPECT_EQ(supplies[0]->content->text, "补充");
  EXPECT_EQ(supplies[0]->content->photoURL, "http://p/s.jpg");
}

// The item is mapped without an envelope and yields one object. It uses its own keys: qId, qImg,
// submitTimeStr, userId, userName, userPicUrl and aNum.
TEST(MappingConfiguration, PhotoSearchUserQuestionReadsTheSearchKeys) {
  const Value item = {{"type", 1},        {"qId", "501"},    {"content", "c"},           {"qImg", "http://p/5.jpg"},
                      {"submitTime", 5},  {"submitTimeStr", "刚刚"}, {"course", 2},        {"grade", 1},
                      {"userId", "u5"},   {"userName", "己"}, {"userPicUrl", "http://h/5.jpg"}, {"aNum", 3}};
  auto question = map(item, "getOCRUserQuestion").objectAs<UserQuestion>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->questionId, "501");
  EXPECT_EQ(question->content->photoURL, "http://p/5.jpg");
  EXPECT_EQ(question->time, 5.0);
  EXPECT_EQ(question->latelyTime, "刚刚");
  EXPECT_EQ(question->type, 1);
  EXPECT_EQ(question->answerCnt, 3);
  EXPECT_EQ(question->proposer->userId, "u5");
  EXPECT_EQ(question->proposer->username(), "己");
  EXPECT_EQ(question->proposer->headURL, "http://h/5.jpg");
  expectSubject(question->subject, 1, 2, "小学", "数学");
}

// A bank question with two answers and two options, at grade 5 and course 2.
const Value kBankItem = {{"id", "s1"},           {"type", 0},           {"question", "1+1=?"}, {"questionType", 0},
                         {"answers", {"B", "D"}}, {"options", {"1", "2"}}, {"analysis", "想一想"}, {"course", 2},
                         {"grade", 5}};

// getOcrQuestions maps an sysQas array to a list whose items are not collected.
TEST(MappingConfiguration, BankQuestionsOfSearchesAndCollections) {
  auto listed = mapList<SystemQuestion>(envelope({{"sysQas", Value::array({kBankItem})}}), "getOcrQuestions");
  ASSERT_EQ(listed.size(), 1u);
  const SystemQuestion& bank = *listed[0];
  EXPECT_EQ(bank.questionId, "s1");
  EXPECT_EQ(bank.question, "1+1=?");
  EXPECT_EQ(bank.answers, (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(bank.options, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(bank.analysis, "想一想");
  EXPECT_FALSE(bank.collected);
  expectSubject(bank.subject, 5, 2, "高一", "数学");

  // A photo-search result item is wrapped by the caller and gives one object.
  auto single = map(envelope({{"sysQas", kBankItem}}), "getOcrResultQuestions").objectAs<SystemQuestion>();
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->questionId, "s1");

  // The same array through getSystemCollections, with the isCollected argument, marks each item
  // collected.
  auto collected = mapList<SystemQuestion>(envelope({{"sysQas", Value::array({kBankItem})}}), "getSystemCollections",
                                           JsonMappedValue::dictionary({{"isCollected", JsonMappedValue(Value(true))}}));
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_TRUE(collected[0]->collected);
}

// A complete answer entry with the given id. Its voice object holds both address and seconds, and
// tests erase one part to see how the audio is built.
Value answerEntry(long long id) {
  return {{"aId", id},
          {"content", "答"},
          {"imgUrl", "http://p/a.jpg"},
          {"voice", {{"voiceUrl", "http://v/a.mp3"}, {"voiceSeconds", 12}}},
          {"uId", "u6"},
          {"uName", "庚"},
          {"upicUrl", "http://h/6.jpg"},
          {"uType", 2},
          {"starType", 3},
          {"following", 1},
          {"followed", 0},
          {"qiPaoId", 4},
          {"isTeacher", true},
          {"supportNum", 8},
          {"isSupported", true},
          {"submitTimeString", "1小时前"},
          {"submitTime", 1700000000000LL},
          {"status", 2},
          {"totalZwNum", 6},
          {"isGoodAnswer", true},
          {"isAdopted", true},
          {"shenYouState", 1},
          {"showCaiNaKaFlag", true}};
}

// Expected mapping of answerEntry(61). uType gives the answerer's type, starType its masterType
// and qiPaoId its bubbleId. following and followed give the relation flags, and supportNum and
// isSupported give the praise count and isEnablePraise. showCaiNaKaFlag gives isAskAdopt.
// isNewPraise has no key and stays false.
void expectWholeAnswer(const UserAnswer& answer) {
  EXPECT_EQ(answer.answerId, 61);
  EXPECT_EQ(answer.content->text, "答");
  EXPECT_EQ(answer.content->photoURL, "http://p/a.jpg");
  ASSERT_NE(answer.content->audio, nullptr);
  EXPECT_EQ(answer.content->audio->netURL(), "http://v/a.mp3");
  EXPECT_EQ(answer.content->audio->duration(), 12);
  ASSERT_NE(answer.answerer, nullptr);
  EXPECT_EQ(answer.answerer->userId, "u6");
  EXPECT_EQ(answer.answerer->username(), "庚");
  EXPECT_EQ(answer.answerer->headURL, "http://h/6.jpg");
  EXPECT_EQ(answer.answerer->type, 2);
  EXPECT_EQ(answer.answerer->masterType, 3);
  EXPECT_EQ(answer.answerer->bubbleId, 4);
  EXPECT_TRUE(answer.answerer->isTeacher);
  ASSERT_NE(answer.answerer->relation, nullptr);
  EXPECT_TRUE(answer.answerer->relation->isFollowing);
  EXPECT_FALSE(answer.answerer->relation->isFollowed);
  ASSERT_NE(answer.praise, nullptr);
  EXPECT_EQ(answer.praise->praiseCnt, 8);
  EXPECT_TRUE(answer.praise->isEnablePraise);
  EXPECT_FALSE(answer.praise->isNewPraise);
  EXPECT_EQ(answer.latelyTime, "1小时前");
  EXPECT_EQ(answer.state, 2);
  EXPECT_EQ(answer.totalZwCnt, 6);
  EXPECT_TRUE(answer.isGoodAnswer);
  EXPECT_TRUE(answer.isAdopted);
  EXPECT_EQ(answer.shenyouState, 1);
  EXPECT_TRUE(answer.isAskAdopt);
}

// The list is a bare array, not an envelope, and the question argument becomes every answer's
// question. A voice with an address but no seconds still yields audio, with duration 0. A voice
// without an address yields none.
TEST(MappingConfiguration, AnswerListsCarryTheirQuestionAndAVoiceOnlyWithItsAddress) {
  auto question = std::make_shared<UserQuestion>();
  Value noSeconds = answerEntry(62);
  noSeconds["voice"].erase("voiceSeconds");
  Value noAddress = answerEntry(63);
  noAddress["voice"].erase("voiceUrl");
  Value bare = {{"aId", 64}, {"uId", "u7"}};
  auto answers = mapList<UserAnswer>(Value::array({answerEntry(61), noSeconds, noAddress, bare}), "getUserAnswerList",
                                     JsonMappedValue::dictionary({{"question", question}}));
  ASSERT_EQ(answers.size(), 4u);
  expectWholeAnswer(*answers[0]);
  for (const auto& answer : answers) EXPECT_EQ(answer->question, question);
  ASSERT_NE(answers[1]->content->audio, nullptr);
  EXPECT_EQ(answers[1]->content->audio->duration(), 0);
  EXPECT_EQ(answers[2]->content->audio, nullptr);
  // Absent flags and states read as false and 0.
  const UserAnswer& least = *answers[3];
  EXPECT_EQ(least.content->audio, nullptr);
  EXPECT_EQ(least.totalZwCnt, 0);
  EXPECT_FALSE(least.isGoodAnswer);
  EXPECT_FALSE(least.isAdopted);
  EXPECT_EQ(least.shenyouState, 0);
  EXPECT_FALSE(least.isAskAdopt);
  EXPECT_FALSE(least.answerer->isTeacher);
  EXPECT_EQ(least.answerer->masterType, 0);
}

// The passed answer is filled and returned. The question already set on it is left as it was,
// since the entry has no question keys.
TEST(MappingConfiguration, AnswerDetailFillsTheGivenAnswerInPlace) {
  auto answer = std::make_shared<UserAnswer>();
  auto question = std::make_shared<UserQuestion>();
  answer->question = question;
  auto result = map(answerEntry(61), "getUserAnswerDetail", JsonMappedValue::dictionary({{"answer", answer}}));
  EXPECT_EQ(result.objectAs<UserAnswer>(), answer);
  expectWholeAnswer(*answer);
  EXPECT_EQ(answer->question, question);
}

// The user argument becomes the answerer. The answer's question is built from qId, qContent and
// qImgUrl, together with the entry's grade and course.
TEST(MappingConfiguration, AUsersAnswersNameTheUserAndTheQuestionOfEach) {
  auto owner = std::make_shared<User>();
  const Value entry = {{"aId", 71},
                       {"content", "x"},
                       {"voice", {{"voiceUrl", "http://v/7.mp3"}, {"voiceSeconds", 9}}},
                       {"totalZwNum", 2},
                       {"qId", "q7"},
                       {"qContent", "问"},
                       {"qImgUrl", "http://p/q7.jpg"},
                       {"grade", 2},
                       {"course", 3}};
  auto answers = mapList<UserAnswer>(envelope({{"daAns", Value::array({entry})}}), "getUserAnswers",
                                     JsonMappedValue::dictionary({{"user", owner}}));
  ASSERT_EQ(answers.size(), 1u);
  const UserAnswer& answer = *answers[0];
  EXPECT_EQ(answer.answerId, 71);
  EXPECT_EQ(answer.answerer, owner);
  EXPECT_EQ(answer.totalZwCnt, 2);
  ASSERT_NE(answer.content->audio, nullptr);
  EXPECT_EQ(answer.content->audio->netURL(), "http://v/7.mp3");
  // voiceSeconds 9 is present in the entry, yet the duration reads 0.
  EXPECT_EQ(answer.content->audio->duration(), 0);  // these lists give the address alone
  ASSERT_NE(answer.question, nullptr);
  EXPECT_EQ(answer.question->questionId, "q7");
  EXPECT_EQ(answer.question->content->text, "问");
  EXPECT_EQ(answer.question->content->photoURL, "http://p/q7.jpg");
  expectSubject(answer.question->subject, 2, 3, "初一", "英语");
}

TEST(MappingConfiguration, DiscussionEntriesTakeTheCurrentUsersNewNameAndAVoiceOnlyWithBothParts) {
  auto answer = std::make_shared<UserAnswer>();
  // Builds one discussion item: a zhuiWen block from the given ids, the voice object as passed,
  // and user info carrying both the old and the new name and picture.
  auto entry = [](const char* mId, const char* uId, Value voice) {
    return Value{{"zhuiWen",
                  {{"mId", mId},
                   {"content", "追问"},
                   {"imgUrl", "http://p/z.jpg"},
                   {"uId", uId},
                   {"submitTimeString", "刚刚"},
                   {"recommendId", 80},
                   {"recUserId", "u8"},
                   {"recUserName", "辛"}}},
                 {"voice", std::move(voice)},
                 {"uinfo",
                  {{"talletId", 90012345678LL},
                   {"name", "旧名"},
                   {"picUrl", "http://h/old.jpg"},
                   {"newName", "新名"},
                   {"newPicUrl", "http://h/new.jpg"},
                   {"type", 1},
                   {"qiPaoId", 3},
                   {"starType", 2}}}};
  };
  const Value both = {{"voiceUrl", "http://v/z.mp3"}, {"voiceSeconds", 4}};
  // The first entry is by the current user and has a full voice. The other two have an empty voice
  // and an address-only voice.
  const Value list = Value::array({entry("81", "me", both), entry("82", "other", Value::object()),
                                   entry("83", "other", {{"voiceUrl", "http://v/z.mp3"}})});
  // state 3, the answer and current_user_id "me" are passed as arguments. The entries come out
  // with kLoaded, kEntryType and that same answer.
  auto entries = mapList<Discuss>(envelope({{"recommend", list}}), "getDiscussList",
                                  JsonMappedValue::dictionary({{"state", JsonMappedValue(Value(3))},
                                                               {"answer", answer},
                                                               {"current_user_id", JsonMappedValue(Value("me"))}}));
  ASSERT_EQ(entries.size(), 3u);
  const Discuss& mine = *entries[0];
  EXPECT_EQ(mine.inquiryId, 81);
  EXPECT_EQ(mine.content->text, "追问");
  EXPECT_EQ(mine.content->photoURL, "http://p/z.jpg");
  ASSERT_NE(mine.content->audio, nullptr);
  EXPECT_EQ(mine.content->audio->duration(), 4);
  ASSERT_NE(mine.inquirer, nullptr);
  EXPECT_EQ(mine.inquirer->userId, "me");
  // Only the entry whose uId equals current_user_id takes newName and newPicUrl. The numeric
  // talletId becomes its decimal string.
  EXPECT_EQ(mine.inquirer->username(), "新名");
  EXPECT_EQ(mine.inquirer->headURL, "http://h/new.jpg");
  EXPECT_EQ(mine.inquirer->talletId, "90012345678");
  EXPECT_EQ(mine.inquirer->type, 1);
  EXPECT_EQ(mine.inquirer->bubbleId, 3);
  EXPECT_EQ(mine.inquirer->masterType, 2);
  EXPECT_EQ(mine.toInquiryId, 80);
  EXPECT_EQ(mine.toUserId, "u8");
  EXPECT_EQ(mine.toUserName, "辛");
  EXPECT_EQ(mine.submitTime, "刚刚");
  EXPECT_EQ(mine.inquiryState, Discuss::kLoaded);
  EXPECT_EQ(mine.inquiryType, Discuss::kEntryType);
  EXPECT_EQ(mine.answer, answer);

  EXPECT_EQ(entries[1]->inquirer->username(), "旧名");
  EXPECT_EQ(entries[1]->inquirer->headURL, "http://h/old.jpg");
  EXPECT_EQ(entries[1]->content->audio, nullptr);
  // Audio is built only when both voiceUrl and voiceSeconds are present.
  EXPECT_EQ(entries[2]->content->audio, nullptr);
}

// With no current_user_id among the arguments, an entry whose uId is "me" keeps the old name.
TEST(MappingConfiguration, DiscussionEntriesWhileLoggedOutTakeTheNamesAsGiven) {
  const Value item = {{"zhuiWen", {{"mId", 1}, {"uId", "me"}}}, {"uinfo", {{"name", "旧名"}, {"newName", "新名"}}}};
  auto entries = mapList<Discuss>(envelope({{"recommend", Value::array({item})}}), "getDiscussList",
                                  JsonMappedValue::dictionary({{"state", JsonMappedValue(Value(3))}}));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->inquirer->username(), "旧名");
}

}  // namespace mapping_configuration_test
}  // namespace
}  // namespace kelvo
