// What the thread's rows and cards share: text measuring by the one
// text-metrics model (rounded up to whole points, character wrap), the
// stretched row backgrounds and plain label making. Stateless; main thread
// for the views, any thread for the measuring.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class UIImage;
class UILabel;
class UIView;

namespace community_cells {

inline constexpr const char* kBackgroundFirst = "image_community_comment_background_first";
inline constexpr const char* kBackgroundLast = "image_community_comment_background_last";
inline constexpr const char* kBackgroundNormal = "image_community_comment_background_normal";

// The height of `text` in the system font of `fontSize` within `width`,
// unlimited height, breaking lines at characters; 0 for an empty text.
CGFloat textHeight(const std::string& text, CGFloat fontSize, CGFloat width);
// A picture of the bundle stretched between cap insets (top, left, bottom,
// right), or null when the bundle lacks it.
std::shared_ptr<UIImage> stretched(const char* name, CGFloat top, CGFloat left, CGFloat bottom, CGFloat right);
// A clear label of the system font added to `parent`.
std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize,
                                  UIColor colour);
// Empty for nullopt.
const std::string& textOf(const std::optional<std::string>& text);

}  // namespace community_cells
}  // namespace kelvo
