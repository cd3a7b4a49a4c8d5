// The length limit any text view can carry: the most characters allowed,
// line feeds not counted (none: no limit), and a delegate told of each cut.
// Both are attached to the text view itself; LimitInput enforces them for
// every text view of the application. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvo {

class LimitInputDelegate;
class UITextView;

void setLimit(const std::shared_ptr<UITextView>& textView, std::optional<std::int64_t> limit);
std::optional<std::int64_t> limit(const std::shared_ptr<UITextView>& textView);
// Held weakly: the delegate is usually the screen that holds the text view.
void setLimitDelegate(const std::shared_ptr<UITextView>& textView, const std::shared_ptr<LimitInputDelegate>& delegate);
std::shared_ptr<LimitInputDelegate> limitDelegate(const std::shared_ptr<UITextView>& textView);

}  // namespace kelvo
