// Small bitmaps written as letters, for image and drawing tests: "RG/BY/MC"
// is two pixels wide and three tall, rows separated by '/'.
#pragma once

#include <cstddef>
#include <string>

#include "platform/uikit/CGImage.h"

namespace kelvo::testing {

// R red, G green, B blue, Y yellow, M magenta, C cyan, K black, W white,
// all opaque; '.' transparent black.
inline CGPixel pixelOfLetter(char letter) {
  switch (letter) {
    case 'R': return {255, 0, 0, 255};
    case 'G': return {0, 255, 0, 255};
    case 'B': return {0, 0, 255, 255};
    case 'Y': return {255, 255, 0, 255};
    case 'M': return {255, 0, 255, 255};
    case 'C': return {0, 255, 255, 255};
    case 'K': return {0, 0, 0, 255};
    case 'W': return {255, 255, 255, 255};
    default: return {0, 0, 0, 0};
  }
}

inline CGImageRef imageOfLetters(const std::string& rows) {
  std::size_t width = rows.find('/');
  if (width == std::string::npos) width = rows.size();
  Bytes rgba;
  std::size_t height = 0;
  for (std::size_t start = 0; start <= rows.size(); start += width + 1, ++height) {
    for (std::size_t x = 0; x < width; ++x) {
      const CGPixel p = pixelOfLetter(rows[start + x]);
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return CGImage::create(width, height, std::move(rgba));
}

// The letters of `image`; '?' for a pixel that is none of them.
inline std::string lettersOfImage(const CGImageRef& image) {
  if (!image) return "(null)";
  std::string out;
  for (std::size_t y = 0; y < image->height(); ++y) {
    if (y > 0) out += '/';
    for (std::size_t x = 0; x < image->width(); ++x) {
      char letter = '?';
      for (char c : std::string("RGBYMCKW.")) {
        if (image->pixelAt(x, y) == pixelOfLetter(c)) letter = c;
      }
      out += letter;
    }
  }
  return out;
}

}  // namespace kelvo::testing
