/*
 * Builds font values from a name. fontWithName reads the family and the bold and italic traits
 * from the name, and the system-font factories call it with fixed names. fontWithSize copies the
 * font with a new size, while fontWithTraits rebuilds the name. Any size of zero or less becomes
 * 12.
 */
#include "platform/uikit/UIFont.h"

namespace kelvo {

UIFont UIFont::systemFontOfSize(CGFloat size) { return fontWithName("HelveticaNeue", size); }

UIFont UIFont::boldSystemFontOfSize(CGFloat size) { return fontWithName("HelveticaNeue-Bold", size); }

UIFont UIFont::italicSystemFontOfSize(CGFloat size) { return fontWithName("HelveticaNeue-Italic", size); }

UIFont UIFont::fontWithName(const std::string& name, CGFloat size) {
  UIFont font;
  font.name_ = name;
  const auto dash = name.find('-');
  // The family is the text before the first dash, for example "HelveticaNeue" from
  // "HelveticaNeue-Bold", then given its spaced form.
  font.family_ = dash == std::string::npos ? name : name.substr(0, dash);
  if (font.family_ == "HelveticaNeue") font.family_ = "Helvetica Neue";
  font.size_ = size > 0 ? size : 12;
  // A case-sensitive substring test anywhere in the name.
  font.bold_ = name.find("Bold") != std::string::npos;
  font.italic_ = name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
  return font;
}

UIFont UIFont::fontWithSize(CGFloat size) const {
  UIFont font = *this;
  font.size_ = size > 0 ? size : 12;
  return font;
}

UIFont UIFont::fontWithTraits(bool bold, bool italic) const {
  // Unchanged traits return this font as it is.
  if (bold == bold_ && italic == italic_) return *this;
  const auto dash = name_.find('-');
  std::string face;
  if (bold) face += "Bold";
  if (italic) face += "Italic";
  std::string base = dash == std::string::npos ? name_ : name_.substr(0, dash);
  // "HelveticaNeue-Italic" asked for bold and italic becomes "HelveticaNeue-BoldItalic"; asked for
  // neither, it becomes "HelveticaNeue".
  UIFont font = fontWithName(face.empty() ? base : base + "-" + face, size_);
  // The family is carried over, replacing whatever fontWithName derived from the new name.
  font.family_ = family_;
  return font;
}

}  // namespace kelvo
