// The text view of the message cells: a KXRemixView in the system font that
// takes the height of its text, and the measure of a text in such a view
// for row heights made before a cell exists. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class KXRemixView;

namespace MessageText {

// A text view at `frame` with the system font of `fontSize`, auto-resizing
// its height, at most `maxLines` lines (0: no limit).
std::shared_ptr<KXRemixView> makeTextView(CGRect frame, CGFloat fontSize, int maxLines);
// The height `text` takes in such a view; 0 for no text.
CGFloat measure(const std::optional<std::string>& text, CGRect frame, CGFloat fontSize, int maxLines);
// Whether an optional text is missing or empty.
inline bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace MessageText
}  // namespace kelvo
