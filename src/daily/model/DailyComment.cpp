/*
 * Stores a comment's text with HTML character entities replaced; nullopt stays nullopt.
 */
#include "daily/model/DailyComment.h"

#include "foundation/util/StringStyle.h"

namespace kelvo {

void DailyComment::setContent(std::optional<std::string> content) {
  content_ = content ? std::optional<std::string>(StringStyle::stringByReplacingHTMLChars(*content)) : std::nullopt;
}

}  // namespace kelvo
