#include "foundation/log/LogViewItem.h"

#include <utility>

#include "platform/foundation/Clock.h"

namespace kelvo {

LogViewItem::LogViewItem() : LogViewItem(std::string()) {}

LogViewItem::LogViewItem(std::string content) : LogViewItem(std::move(content), UIColor::whiteColor()) {}

LogViewItem::LogViewItem(std::string content, UIColor color)
    : LogViewItem(std::move(content), kLineTypeFolded, color) {}

LogViewItem::LogViewItem(std::string content, std::int64_t lineType, UIColor color)
    : creatDate(currentDate()), logContent(std::move(content)), logLineType(lineType), logColor(color) {}

void LogViewItem::changeDisplayMode() {
  logLineType = logLineType == kLineTypeFolded ? kLineTypeUnfolded : kLineTypeFolded;
}

}  // namespace kelvo
