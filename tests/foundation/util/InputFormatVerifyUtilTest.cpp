#include "foundation/util/InputFormatVerifyUtil.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kelvo {
namespace {

using Check = bool (*)(std::string_view);

struct Row {
  const char* name;
  Check check;
  const char* text;
  bool legal;
};

void expectRows(const Row* begin, const Row* end) {
  for (const Row* row = begin; row != end; ++row) {
    SCOPED_TRACE(row->name);
    EXPECT_EQ(row->check(row->text), row->legal) << "\"" << row->text << "\"";
  }
}

TEST(InputFormatVerifyUtil, PatternsMatchTheWholeText) {
  const Check password = &InputFormatVerifyUtil::isLegalPassword;
  const Check phone = &InputFormatVerifyUtil::isLegalPhoneNumber;
  const Check captcha = &InputFormatVerifyUtil::isLegalCaptcha;
  const Check tallet = &InputFormatVerifyUtil::isLegalTalletId;
  const Row rows[] = {
      {"password of 6", password, "abc123", true},
      {"password of 16", password, "ABCdef1234567890", true},
      {"password of 5", password, "abc12", false},
      {"password of 17", password, "ABCdef12345678901", false},
      {"password with an underscore", password, "abc_123", false},
      {"password with a space", password, "abc 123", false},
      {"password of Cyrillic letters", password, "пароль1", false},
      {"password followed by a line feed", password, "abc123\n", false},
      {"empty password", password, "", false},
      {"phone of 11 digits", phone, "13800138000", true},
      {"phone of 10 digits", phone, "1380013800", false},
      {"phone of 12 digits", phone, "138001380001", false},
      {"phone with a letter", phone, "1380013800a", false},
      {"phone in full-width digits", phone, "１３８００１３８０００", false},
      {"phone with a leading +", phone, "+3800138000", false},
      {"empty phone", phone, "", false},
      {"captcha of 6", captcha, "012345", true},
      {"captcha of 5", captcha, "01234", false},
      {"captcha of 7", captcha, "0123456", false},
      {"account of 5", tallet, "10001", true},
      {"account of 11", tallet, "10001000100", true},
      {"account of 4", tallet, "1000", false},
      {"account of 12", tallet, "100010001000", false},
      {"account with a dash", tallet, "100-01", false},
  };
  expectRows(std::begin(rows), std::end(rows));
}

TEST(InputFormatVerifyUtil, UserNamesAreMeasuredInGb18030Bytes) {
  const Check name = &InputFormatVerifyUtil::isLegalUserName;
  const Row rows[] = {
      {"two Chinese characters are 4 bytes", name, "张三", true},
      {"three Latin letters are 3 bytes", name, "abc", false},
      {"four Latin letters are 4 bytes", name, "abcd", true},
      {"one Chinese and one Latin are 3 bytes", name, "张a", false},
      {"one Chinese and two Latin are 4 bytes", name, "张ab", true},
      {"seven Chinese characters are 14 bytes", name, "张三李四王五赵", true},
      {"eight Chinese characters are 16 bytes", name, "张三李四王五赵六", false},
      {"six Chinese and two Latin are 14 bytes", name, "张三李四王五ab", true},
      {"six Chinese and three Latin are 15 bytes", name, "张三李四王五abc", false},
      {"fourteen Latin letters", name, "abcdefghijklmn", true},
      {"fifteen Latin letters", name, "abcdefghijklmno", false},
      // Outside the basic plane GB18030 takes 4 bytes per character.
      {"one emoji is 4 bytes", name, "😀", true},
      {"empty name", name, "", false},
  };
  expectRows(std::begin(rows), std::end(rows));
}

TEST(InputFormatVerifyUtil, QuestionLengthCountsUtf16Units) {
  const Check question = &InputFormatVerifyUtil::isLegalQuestionLength;
  const Row rows[] = {
      {"four letters", question, "abcd", false},
      {"five letters", question, "abcde", true},
      {"four Chinese characters", question, "这道题目", false},
      {"five Chinese characters", question, "这道题怎么", true},
      {"two emoji and a letter are five units", question, "😀😀a", true},
      {"two emoji are four units", question, "😀😀", false},
      {"empty text", question, "", false},
  };
  expectRows(std::begin(rows), std::end(rows));
}

}  // namespace
}  // namespace kelvo
