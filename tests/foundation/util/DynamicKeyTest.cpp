#include "foundation/util/DynamicKey.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

namespace kelvo {
namespace {

constexpr char kLimitKey[] = "limit";
constexpr char kDelegateKey[] = "limitDelegate";

struct TextView {
  std::string text;
};

TEST(DynamicKey, ValuesBelongToTheirObjectAndKey) {
  const auto first = std::make_shared<TextView>();
  const auto second = std::make_shared<TextView>();
  DynamicKey::setValue(first, 140, kLimitKey);
  DynamicKey::setValue(second, 20, kLimitKey);
  DynamicKey::setValue(first, std::string("delegate"), kDelegateKey);

  EXPECT_EQ(std::any_cast<int>(DynamicKey::valueForDynamicKey(first, kLimitKey)), 140);
  EXPECT_EQ(std::any_cast<int>(DynamicKey::valueForDynamicKey(second, kLimitKey)), 20);
  EXPECT_EQ(std::any_cast<std::string>(DynamicKey::valueForDynamicKey(first, kDelegateKey)), "delegate");
  EXPECT_FALSE(DynamicKey::valueForDynamicKey(second, kDelegateKey).has_value());

  DynamicKey::setValue(first, 50, kLimitKey);
  EXPECT_EQ(std::any_cast<int>(DynamicKey::valueForDynamicKey(first, kLimitKey)), 50) << "replaced";
  DynamicKey::setValue(first, std::any{}, kLimitKey);
  EXPECT_FALSE(DynamicKey::valueForDynamicKey(first, kLimitKey).has_value()) << "cleared";
  EXPECT_TRUE(DynamicKey::valueForDynamicKey(first, kDelegateKey).has_value()) << "the other key is untouched";
  EXPECT_FALSE(DynamicKey::valueForDynamicKey(nullptr, kLimitKey).has_value());
}

TEST(DynamicKey, KeysAreIdentitiesNotTexts) {
  const auto view = std::make_shared<TextView>();
  static const char otherLimitKey[] = "limit";  // the same text, another key
  DynamicKey::setValue(view, 140, kLimitKey);
  EXPECT_FALSE(DynamicKey::valueForDynamicKey(view, otherLimitKey).has_value());
  EXPECT_TRUE(DynamicKey::valueForDynamicKey(view, kLimitKey).has_value());
}

TEST(DynamicKey, ValueIsRetainedUntilItsObjectIsGone) {
  auto view = std::make_shared<TextView>();
  auto delegate = std::make_shared<std::string>("delegate");
  const std::weak_ptr<std::string> watch = delegate;
  DynamicKey::setValue(view, delegate, kDelegateKey);
  delegate.reset();
  EXPECT_FALSE(watch.expired()) << "the value is retained";

  view.reset();
  const auto next = std::make_shared<TextView>();  // may reuse the old address
  EXPECT_FALSE(DynamicKey::valueForDynamicKey(next, kDelegateKey).has_value())
      << "a new object never sees a gone one's values";
  EXPECT_TRUE(watch.expired()) << "released once its object is gone";
}

}  // namespace
}  // namespace kelvo
