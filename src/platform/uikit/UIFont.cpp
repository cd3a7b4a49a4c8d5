#include "platform/uikit/UIFont.h"

namespace kelvo {

UIFont UIFont::systemFontOfSize(CGFloat size) { return fontWithName("HelveticaNeue", size); }

UIFont UIFont::boldSystemFontOfSize(CGFloat size) { return fontWithName("HelveticaNeue-Bold", size); }

UIFont UIFont::italicSystemFontOfSize(CGFloat size) { return fontWithName("HelveticaNeue-Italic", size); }

UIFont UIFont::fontWithName(const std::string& name, CGFloat size) {
  UIFont font;
  font.name_ = name;
  const auto dash = name.find('-');
  font.family_ = dash == std::string::npos ? name : name.substr(0, dash);
  if (font.family_ == "HelveticaNeue") font.family_ = "Helvetica Neue";
  font.size_ = size > 0 ? size : 12;
  font.bold_ = name.find("Bold") != std::string::npos;
  font.italic_ = name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
  return font;
}

UIFont UIFont::fontWithSize(CGFloat size) const {
  UIFont font = *this;
  font.size_ = size > 0 ? size : 12;
  return font;
}

}  // namespace kelvo
