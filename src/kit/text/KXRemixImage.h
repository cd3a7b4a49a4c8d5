// One inline picture of a rich text: where it comes from, the size the
// markup asks for, where it landed and the picture once downloaded. Made by
// the rich text view while it reads the markup; held by the view, its
// layers and its downloads. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIImage;

struct KXRemixImage {
  // The downloaded picture; null until it arrives.
  std::shared_ptr<UIImage> image;
  // The "src" attribute.
  std::string url;
  // The "width" and "height" attributes; 0 when missing.
  double width = 0;
  double height = 0;
  // Where the picture's placeholder character stands in the content, UTF-16.
  std::size_t index = 0;
  // The view font's ascender and descender (only the ascender places the box).
  double fontAscent = 0;
  double fontDescent = 0;
  // The picture's box in view coordinates; zero until the text was drawn.
  CGRect frame;

  // The box within a view whose pictures are capped at `maxWidth`: 50 × 50
  // without a positive size, else no wider than the cap with the height
  // scaled to match; ascent and descent centre it on the font's ascender.
  double boxWidth(double maxWidth) const;
  double boxHeight(double maxWidth) const;
  double ascent(double maxWidth) const;
  double descent(double maxWidth) const;
};

}  // namespace kelvo
