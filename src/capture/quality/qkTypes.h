// The values the photo quality kit passes between its operations: points,
// connected components with their boxes and pixels, the component map kept
// in label order, boxes and text lines. Plain values owned by the caller of a
// measurement; the kit keeps none of them between calls.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace kelvo::qk {

// A pixel position: x is the column (grows right), y the row (grows down).
struct _Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// One connected component of a label image. The box is inclusive. centerX and
// centerY are filled by the line analysis; `points` holds one entry per pixel
// in the order the pixels were met (raster order).
struct _ComponentInfo {
  std::int32_t count = 0;
  std::int32_t minX = 0;
  std::int32_t minY = 0;
  std::int32_t maxX = 0;
  std::int32_t maxY = 0;
  std::int32_t centerX = 0;
  std::int32_t centerY = 0;
  std::vector<_Point> points;
};

// Label -> component, iterated in ascending label order: several steps of the
// measures depend on that order.
using ComponentMap = std::map<std::int32_t, _ComponentInfo>;

// A box given by its inclusive edges; the leading value is read by nobody.
struct _Rect {
  std::int32_t id = 0;
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
};

// A horizontal text line: the centre of its first component, the box of all
// its components (widened as they join) and copies of the components in the
// order they joined.
struct _ComponentLine {
  std::int32_t startX = 0;
  std::int32_t startY = 0;
  std::int32_t minX = 0;
  std::int32_t minY = 0;
  std::int32_t maxX = 0;
  std::int32_t maxY = 0;
  std::vector<_ComponentInfo> components;
};

// One row of the blur measure's component list; count 0 marks a row found
// invalid.
struct ComponentRow {
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  std::int32_t count = 0;
};

}  // namespace kelvo::qk
