/*
 * Checks, row by row, that the shared helper turns a dictation result in JSON into text by joining
 * every candidate word of every ws entry in order, so both words of the second entry follow the
 * first entry's word.
 */
#include "capture/dictation/ISRDataHelper.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(ISRDataHelper, JoinsTheWordsOfEveryCandidateInOrder) {
  struct Row {
    const char* name;
    std::optional<std::string> json;
    std::optional<std::string> text;
  };
  const Row rows[] = {
      {"nothing", std::nullopt, std::nullopt},
      {"words and candidates in order",
       R"({"sn":1,"ws":[{"bg":0,"cw":[{"w":"今天","sc":0}]},{"cw":[{"w":"天气"},{"w":"好"}]}]})", "今天天气好"},
      {"English with its blanks", R"({"ws":[{"cw":[{"w":"help"}]},{"cw":[{"w":" me"}]}]})", "help me"},
      {"no ws", R"({"sn":2,"ls":true})", ""},
      {"ws not a list", R"({"ws":"x"})", ""},
      {"entries without cw or w are skipped", R"({"ws":[{"x":1},{"cw":[{"sc":1},{"w":"a"}]},3]})", "a"},
      {"not JSON", "ws: w", ""},
      {"empty", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // An absent input stays absent, while text that is not JSON or has no ws list gives an empty
    // string rather than nothing.
    EXPECT_EQ(ISRDataHelper::shareInstance()->getResultFromJson(row.json), row.text);
  }
}

}  // namespace
}  // namespace kelvo
