// A font: a name, a family and a point size. Every font has the metrics of
// the one text-metrics model (see TextMetrics.h): ascender 0.95, descender
// -0.25 and leading 0 times the point size, so its line height is 1.2 times
// the point size. A plain value.
#pragma once

#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIFont {
 public:
  // The system font at 12 points.
  UIFont() = default;

  static UIFont systemFontOfSize(CGFloat size);
  static UIFont boldSystemFontOfSize(CGFloat size);
  static UIFont italicSystemFontOfSize(CGFloat size);
  // Any name is accepted (there is no font file to miss); a name with
  // "Bold" in it is bold, one with "Italic" or "Oblique" italic. The family
  // is the part before a "-".
  static UIFont fontWithName(const std::string& name, CGFloat size);
  // The size the platform labels use by default.
  static CGFloat labelFontSize() { return 17; }
  static CGFloat systemFontSize() { return 14; }
  static CGFloat buttonFontSize() { return 18; }

  UIFont fontWithSize(CGFloat size) const;
  // The same family and size with the given traits (the text layout's
  // symbolic traits): "HelveticaNeue" with bold becomes "HelveticaNeue-Bold",
  // with both "HelveticaNeue-BoldItalic". Every family has all four faces.
  UIFont fontWithTraits(bool bold, bool italic) const;

  const std::string& fontName() const { return name_; }
  const std::string& familyName() const { return family_; }
  CGFloat pointSize() const { return size_; }
  bool isBold() const { return bold_; }
  bool isItalic() const { return italic_; }

  CGFloat ascender() const { return size_ * 0.95; }
  CGFloat descender() const { return size_ * -0.25; }
  CGFloat leading() const { return 0; }
  CGFloat lineHeight() const { return size_ * 1.2; }
  CGFloat capHeight() const { return size_ * 0.7; }
  CGFloat xHeight() const { return size_ * 0.5; }

  bool operator==(const UIFont&) const = default;

 private:
  std::string name_ = "HelveticaNeue";
  std::string family_ = "Helvetica Neue";
  CGFloat size_ = 12;
  bool bold_ = false;
  bool italic_ = false;
};

}  // namespace kelvo
