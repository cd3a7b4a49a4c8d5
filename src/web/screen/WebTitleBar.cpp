#include "web/screen/WebTitleBar.h"

#include "platform/foundation/Json.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

constexpr CGFloat kTwoLineTitleFont = 16;
constexpr CGFloat kOneLineTitleFont = 20;
constexpr CGFloat kTwoLineTitleBottom = 4;

// The non-empty text at `index` of the page's "content".
std::string entry(const Value& content, std::size_t index) {
  if (!content.is_array() || content.size() <= index || !content[index].is_string()) return {};
  return content[index].get<std::string>();
}

}  // namespace

void WebTitleBar::apply(const Value& data) const {
  if (!labelTitle || !labelSubtitle) return;
  const bool isObject = data.is_object();
  if (isObject && data.contains("show") && data["show"].is_boolean() && !data["show"].get<bool>()) {
    labelTitle->setHidden(true);
    labelSubtitle->setHidden(true);
    return;
  }
  labelTitle->setHidden(false);
  const Value content = isObject && data.contains("content") ? data["content"] : Value();
  if (content.is_array() && content.size() > 1) {
    labelSubtitle->setHidden(false);
    labelTitle->setFont(UIFont::systemFontOfSize(kTwoLineTitleFont));
    if (constrainLabelTitleBottom) constrainLabelTitleBottom->setConstant(kTwoLineTitleBottom);
    labelTitle->setText(twoLineTitle);
    labelSubtitle->setText(subtitle);
    if (auto title = entry(content, 0); !title.empty()) labelTitle->setText(title);
    if (auto second = entry(content, 1); !second.empty()) labelSubtitle->setText(second);
    return;
  }
  labelSubtitle->setHidden(true);
  labelTitle->setFont(UIFont::systemFontOfSize(kOneLineTitleFont));
  if (constrainLabelTitleBottom) constrainLabelTitleBottom->setConstant(0);
  labelTitle->setText(oneLineTitle);
  if (auto title = entry(content, 0); !title.empty()) labelTitle->setText(title);
}

}  // namespace kelvo
