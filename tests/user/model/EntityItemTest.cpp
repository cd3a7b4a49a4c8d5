// The delivery state of an owned physical or charge item, with the texts
// and colours a list row shows, and the two setters the mapper calls.
#include "user/model/EntityItem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// Each row is traced through entityItemState: verify 0 gives state 0 whatever the delivery, verify
// 2 gives 1, and verify 1 gives 2 before delivery and 3 after. The last four rows step just past
// each end of both ranges (verify 3 and -1, delivery 2 and -1), and each must give no state.
TEST(EntityItem, StateFollowsTheReviewAndDeliveryTable) {
  struct Row {
    std::int64_t verify;
    std::int64_t delivery;
    std::optional<std::int64_t> state;
  };
  const Row rows[] = {
      {0, 0, 0}, {0, 1, 0}, {1, 0, 2}, {1, 1, 3}, {2, 0, 1}, {2, 1, 1},
      // Outside the table: no state at all.
      {3, 0, std::nullopt}, {-1, 0, std::nullopt}, {1, 2, std::nullopt}, {0, -1, std::nullopt},
  };
  for (const Row& row : rows) {
    // Labels a failing row as "verify/delivery", for example "1/0", so the row that broke can be
    // found.
    SCOPED_TRACE(std::to_string(row.verify) + "/" + std::to_string(row.delivery));
    EntityItem item;
    item.verifyState = row.verify;
    item.faHuoState = row.delivery;
    EXPECT_EQ(item.entityItemState(), row.state);
  }
}

TEST(EntityItem, StateTextsSpeakOfShippingOnlyForPhysicalGoods) {
  struct Row {
    std::optional<std::int64_t> state;
    std::int64_t type;
    std::optional<std::string> text;
  };
  // The same state can read two ways: for states 2 and 3, type 10 gets one wording and types 5 and
  // 11 get the other. An absent state and the unknown state 4 both give no text, whatever the
  // type.
  const Row rows[] = {
      {0, 10, "等待审核"},
      {1, 5, "审核不通过"},
      {2, 10, "审核通过，将很快发货"},
      {2, 5, "审核通过，将很快充值"},
      {3, 10, "已发货"},
      {3, 11, "充值成功"},
      {std::nullopt, 10, std::nullopt},
      {4, 10, std::nullopt},
  };
  for (const Row& row : rows) {
    // Rows that expect no text are traced as "none".
    SCOPED_TRACE(row.text.value_or("none"));
    EXPECT_EQ(EntityItem::stateText(row.state, row.type), row.text);
  }
  EXPECT_EQ(EntityItem::stateColor(1), ColorStyle::entityStateTextColorFail());
  EXPECT_EQ(EntityItem::stateColor(2), ColorStyle::entityStateTextColorWait());
  EXPECT_EQ(EntityItem::stateColor(3), ColorStyle::entityStateTextColorSuccess());
  EXPECT_EQ(EntityItem::stateColor(std::nullopt), std::nullopt);
}

TEST(EntityItem, PictureAddressesComeFromTheirPlaceInTheList) {
  struct Row {
    const char* name;
    Value urls;
    std::string small;
    std::string big;
  };
  // Index 0 of the list feeds the small address and index 1 the big one, each only when that
  // element is a string. A value that is not a list clears both.
  const Row rows[] = {
      {"both", Value::array({"s", "b"}), "s", "b"},
      {"small only", Value::array({"s"}), "s", ""},
      {"none", Value::array(), "", ""},
      {"not a list", Value("s"), "", ""},
      {"a number first", Value::array({1, "b"}), "", "b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EntityItem item;
    // Seeding "old" shows that the setter overwrites the big address even when the list has no
    // second element, instead of keeping the earlier value.
    item.imgUrlBig = "old";
    item.setImgUrlWithArray(row.urls);
    EXPECT_EQ(item.imgUrlSmall, row.small);
    EXPECT_EQ(item.imgUrlBig, row.big);
  }
}

}  // namespace
}  // namespace kelvo
