// A layer that draws a plain string: font size, colour, alignment and how a
// line too wide for the bounds is shortened. Lines break only at "\n"; each
// line is set from the top of the bounds. The renderer draws the string
// after the layer's background and contents, before its sublayers. Made
// with layer() and held like any layer; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class CGContext;

inline constexpr const char* kCAAlignmentNatural = "natural";
inline constexpr const char* kCAAlignmentLeft = "left";
inline constexpr const char* kCAAlignmentRight = "right";
inline constexpr const char* kCAAlignmentCenter = "center";
inline constexpr const char* kCAAlignmentJustified = "justified";

inline constexpr const char* kCATruncationNone = "none";
inline constexpr const char* kCATruncationStart = "start";
inline constexpr const char* kCATruncationEnd = "end";
inline constexpr const char* kCATruncationMiddle = "middle";

class CATextLayer : public CALayer {
 public:
  static std::shared_ptr<CATextLayer> layer() { return std::make_shared<CATextLayer>(); }

  const std::string& string() const { return string_; }
  void setString(std::string text) { string_ = std::move(text); }
  // In points of the system font; 36 by default.
  double fontSize() const { return fontSize_; }
  void setFontSize(double size) { fontSize_ = size; }
  const std::string& alignmentMode() const { return alignmentMode_; }
  void setAlignmentMode(std::string mode) { alignmentMode_ = std::move(mode); }
  const std::string& truncationMode() const { return truncationMode_; }
  void setTruncationMode(std::string mode) { truncationMode_ = std::move(mode); }
  // White by default.
  const UIColor& foregroundColor() const { return foregroundColor_; }
  void setForegroundColor(UIColor color) { foregroundColor_ = color; }

  // The lines as they are drawn in the current bounds: each line of the
  // string, shortened with "…" by the truncation mode when too wide.
  std::vector<std::string> displayedLines() const;
  // Draws the lines into `context`, in the layer's own space.
  void drawText(const std::shared_ptr<CGContext>& context) const;

 private:
  std::string string_;
  double fontSize_ = 36;
  std::string alignmentMode_ = kCAAlignmentNatural;
  std::string truncationMode_ = kCATruncationNone;
  UIColor foregroundColor_ = UIColor::whiteColor();
};

}  // namespace kelvo
