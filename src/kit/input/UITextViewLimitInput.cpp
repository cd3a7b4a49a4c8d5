#include "kit/input/UITextViewLimitInput.h"

#include <any>

#include "foundation/util/DynamicKey.h"
#include "kit/input/LimitInputDelegate.h"
#include "platform/uikit/UITextView.h"

namespace kelvo {
namespace {

inline constexpr char kLimitKey[] = "limit";
inline constexpr char kLimitDelegateKey[] = "limitDelegate";

}  // namespace

void setLimit(const std::shared_ptr<UITextView>& textView, std::optional<std::int64_t> limit) {
  DynamicKey::setValue(textView, limit ? std::any(*limit) : std::any(), kLimitKey);
}

std::optional<std::int64_t> limit(const std::shared_ptr<UITextView>& textView) {
  const std::any value = DynamicKey::valueForDynamicKey(textView, kLimitKey);
  if (const auto* number = std::any_cast<std::int64_t>(&value)) return *number;
  return std::nullopt;
}

void setLimitDelegate(const std::shared_ptr<UITextView>& textView,
                      const std::shared_ptr<LimitInputDelegate>& delegate) {
  DynamicKey::setValue(textView, delegate ? std::any(std::weak_ptr<LimitInputDelegate>(delegate)) : std::any(),
                       kLimitDelegateKey);
}

std::shared_ptr<LimitInputDelegate> limitDelegate(const std::shared_ptr<UITextView>& textView) {
  const std::any value = DynamicKey::valueForDynamicKey(textView, kLimitDelegateKey);
  if (const auto* weak = std::any_cast<std::weak_ptr<LimitInputDelegate>>(&value)) return weak->lock();
  return nullptr;
}

}  // namespace kelvo
