// The answer pages built from the bundle's template, and the rule that
// offers the photo-taking tutorial, on the manual clock across UTC days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data/CollectionExtension.h"
#include "photosearch/result/ConditionPopTip.h"
#include "photosearch/result/OCRSearchDataSourceAndHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// The value a page's script assigns, read back as JSON.
Value assignedValue(const std::string& page) {
  const std::string head = "var _OCRAnswerContent = ";
  const auto at = page.find(head);
  if (at == std::string::npos) return nullptr;
  const auto end = page.find(";\n", at);
  auto parsed = CollectionExtension::dictionaryWithJSONString(page.substr(at + head.size(), end - at - head.size()));
  return parsed ? *parsed : Value(nullptr);
}

TEST(AnswerPageBuilder, EachEntryGivesOnePageWhoseScriptHoldsTheEntryUnderValue) {
  const Value entries = Value::parse(R"([
    {"type": 0, "data": {"id": "q1", "question": "解方程 x+1=4", "answers": "x=3", "analysis": "移项"}},
    {"type": 1, "qId": "u9", "content": "这题怎么做？", "answer": "先画图"}
  ])");
  const auto pages = OCRSearchDataSourceAndHandler::htmlStringWithDatas(entries);
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages[i].find(OCRSearchDataSourceAndHandler::kPlaceholder), std::string::npos);
    EXPECT_NE(pages[i].find("<html>"), std::string::npos);
    EXPECT_EQ(assignedValue(pages[i]), (Value{{"value", entries[i]}}));
  }
  // Pretty-printed: one line per member.
  EXPECT_NE(pages[0].find("\n    \"type\": 0"), std::string::npos);
  EXPECT_TRUE(OCRSearchDataSourceAndHandler::htmlStringWithDatas(Value::array()).empty());
  EXPECT_TRUE(OCRSearchDataSourceAndHandler::htmlStringWithDatas(nullptr).empty());
}

TEST(AnswerPageBuilder, MarkupInsideAnAnswerCannotEndTheScript) {
  const std::string hostile = "a<b && c>d </script><img src=x onerror=alert(1)> <!-- end";
  const Value entries = Value::array({Value{{"type", 1}, {"content", hostile}}});
  const auto pages = OCRSearchDataSourceAndHandler::htmlStringWithDatas(entries);
  ASSERT_EQ(pages.size(), 1u);
  const std::string script = OCRSearchDataSourceAndHandler::answerScript(entries[0]);
  for (const char* raw : {"<", ">", "&"}) EXPECT_EQ(script.find(raw), std::string::npos) << raw;
  EXPECT_NE(script.find("\\u003c/script\\u003e"), std::string::npos);
  // The page reads the text unchanged.
  EXPECT_EQ(assignedValue(pages[0])["value"]["content"], hostile);
}

TEST(AnswerPageBuilder, AnEntryWithTextThatIsNotUtf8GivesAnEmptyObjectAndTheRestOfThePage) {
  // The JSON writer stops partway through the entry: none of what it wrote
  // may stay in the page.
  const Value entries = Value::array({Value{{"type", 1}, {"qId", "u1"}, {"content", std::string("ab\xff\xfe")}}});
  const auto pages = OCRSearchDataSourceAndHandler::htmlStringWithDatas(entries);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("var _OCRAnswerContent = {};"), std::string::npos);
  EXPECT_EQ(pages[0].find("u1"), std::string::npos);
  EXPECT_NE(pages[0].find("</html>"), std::string::npos);
}

class TipRule : public ::testing::Test {
 protected:
  // 23:00 UTC: midnight UTC is one hour away.
  static constexpr double kLateEvening = 1796943600;
  void SetUp() override { clock = installManualClock(kLateEvening); }
  // The count's save, due at the end of the turn, runs with the test.
  void TearDown() override { testing::settleMainQueue(0); }
  static std::string saved() {
    return UserDefaults::standardUserDefaults()->stringForKey(ConditionPopTip::kDefaultsKey).value_or("");
  }
  std::shared_ptr<ManualClock> clock;
};

TEST_F(TipRule, TwoOperationsOfOneDayMakeTheTipDueOnceAndNeverAgain) {
  ConditionPopTip rule;
  EXPECT_EQ(saved(), "0_0_1796943600.000000");
  EXPECT_FALSE(rule.isNeedPopTip());
  rule.askHelpOprHappen();
  EXPECT_FALSE(rule.isNeedPopTip());
  rule.askHelpOprHappen();
  EXPECT_EQ(saved(), "0_2_1796943600.000000");
  EXPECT_TRUE(rule.isNeedPopTip());
  EXPECT_EQ(saved(), "1_2_1796943600.000000");
  EXPECT_FALSE(rule.isNeedPopTip());
  // Offered: later operations and days change nothing.
  rule.askHelpOprHappen();
  clock->setDate(kLateEvening + 86400);
  rule.askHelpOprHappen();
  rule.askHelpOprHappen();
  EXPECT_FALSE(rule.isNeedPopTip());
  // A new handler reads the flag back.
  ConditionPopTip later;
  EXPECT_EQ(later.isHadPopTip(), 1);
  EXPECT_FALSE(later.isNeedPopTip());
}

TEST_F(TipRule, DaysEndAtMidnightUtc) {
  struct Case {
    const char* name;
    double secondOperationAt;  // after the first one, at 23:00 UTC
    double askedAt;
    bool due;
  };
  const Case cases[] = {
      {"both before midnight UTC", kLateEvening + 3599, kLateEvening + 3599, true},
      {"the second after midnight UTC", kLateEvening + 3600, kLateEvening + 3600, false},
      {"asked the next UTC day", kLateEvening + 1800, kLateEvening + 3600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserDefaults::standardUserDefaults()->removeObjectForKey(ConditionPopTip::kDefaultsKey);
    clock->setDate(kLateEvening);
    ConditionPopTip rule;
    rule.askHelpOprHappen();
    clock->setDate(c.secondOperationAt);
    rule.askHelpOprHappen();
    clock->setDate(c.askedAt);
    // A new handler sees the same as the one that counted.
    ConditionPopTip reader;
    EXPECT_EQ(reader.isNeedPopTip(), c.due);
  }
}

TEST_F(TipRule, ADamagedSavedStringReadsAsNothingCounted) {
  UserDefaults::standardUserDefaults()->setString("garbage", ConditionPopTip::kDefaultsKey);
  ConditionPopTip rule;
  EXPECT_EQ(rule.isHadPopTip(), 0);
  EXPECT_EQ(rule.askHelpEvtHappenTimes(), 0);
  rule.askHelpOprHappen();
  rule.askHelpOprHappen();
  EXPECT_TRUE(rule.isNeedPopTip());
}

}  // namespace
}  // namespace kelvo
