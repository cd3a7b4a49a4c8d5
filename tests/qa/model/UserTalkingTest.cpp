#include "qa/model/UserTalking.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvo {
namespace {

TEST(UserTalking, TalkingWithTextTurnsWhatIsMissingIntoEmptyText) {
  struct Row {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> photoURL;
    std::string wantText;
    std::string wantPhotoURL;
  };
  const Row rows[] = {
      {"neither", std::nullopt, std::nullopt, "", ""},
      {"text only", "题目", std::nullopt, "题目", ""},
      {"address only", std::nullopt, "http://p/1.jpg", "", "http://p/1.jpg"},
      {"both", "a", "b", "a", "b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto talking = UserTalking::talkingWithText(row.text, row.photoURL);
    ASSERT_TRUE(talking->text.has_value());
    ASSERT_TRUE(talking->photoURL.has_value());
    EXPECT_EQ(*talking->text, row.wantText);
    EXPECT_EQ(*talking->photoURL, row.wantPhotoURL);
    EXPECT_EQ(talking->audio, nullptr);
  }
}

}  // namespace
}  // namespace kelvo
