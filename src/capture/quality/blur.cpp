/*
 * Scores how sharp the text of a photographed page is. blurByComponent shrinks one plane to the
 * working size and takes the means of its darkest and brightest pixels. It binarizes the plane
 * against a 35 × 35 local mean and labels the ink's 8-connected components. The component rows are
 * copied before imgBlur_judge_ByLine strings components into lines, because that merge erases
 * components from the shared map and turns the shared ink mask into a line mask. Edge energy is
 * then read next to the marked pixels over the rows that validateRows keeps, scaled for brightness
 * and combined with the character size into a level.
 */
#include "capture/quality/blur.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <utility>

#include "capture/quality/imgOper.h"
#include "capture/quality/removeNoise.h"

namespace kelvo::qk {
namespace {

// Widened before multiplying, so that large sides cannot overflow int.
std::size_t area(int W, int H) { return static_cast<std::size_t>(W) * static_cast<std::size_t>(H); }
std::size_t indexOf(int x, int y, int W) {
  return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
}
bool inside(int x, int y, int W, int H) { return x >= 0 && y >= 0 && x < W && y < H; }

// The mean level of the darkest (or brightest) pixels: whole bins are taken
// from one end while fewer than 200 pixels were taken before the bin.
double extremeMean(const std::int32_t* histogram, bool fromDark) {
  std::int64_t taken = 0;
  std::int64_t weighted = 0;
  // A bin is taken whole, so the count can pass 200: with 150 pixels at level 0 and 100 at level
  // 1, taken is 250 and the mean is 100 / 250 = 0.4.
  for (int i = 0; i < 256 && taken < 200; ++i) {
    const int level = fromDark ? i : 255 - i;
    taken += histogram[level];
    weighted += static_cast<std::int64_t>(level) * histogram[level];
  }
  // An empty histogram gives 0 rather than dividing by zero.
  return taken == 0 ? 0.0 : static_cast<double>(weighted) / static_cast<double>(taken);
}

// Keeps the rows that look like characters of the working plane and marks the
// others invalid (count 0); returns how many stay. Extents are tested before
// any ratio, so no row divides by zero.
int validateRows(std::vector<ComponentRow>& rows, int W, int H, float f) {
  // Two thirds of the longer working side: a 600 × 450 plane rejects extents of 400 or more.
  const int limit = 2 * std::max(W, H) / 3;
  // The extent floor is in working pixels, so 6 full-size pixels become 3 when f is 2.
  const float minExtent = 6.0f / f;
  int valid = 0;
  for (ComponentRow& row : rows) {
    const std::int32_t dx = row.maxX - row.minX;
    const std::int32_t dy = row.maxY - row.minY;
    bool keep = dx < limit && dy < limit && row.count >= 11 && static_cast<float>(dx) > minExtent &&
                static_cast<float>(dy) > minExtent;
    if (keep) {
      // Fill is the pixel count over dx·dy: dx 10, dy 20 and count 30 give 0.15, which passes, and
      // r = 2 passes too.
      const float fill = static_cast<float>(row.count) / static_cast<float>(static_cast<std::int64_t>(dx) * dy);
      const float r = static_cast<float>(dy) / static_cast<float>(dx);
      keep = fill > 0.1f && 0.25f < r && r < 4.0f;
    }
    if (keep) {
      ++valid;
    } else {
      // A count of 0 is the invalid mark that edgeEnergy skips.
      row.count = 0;
    }
  }
  return valid;
}

// The mean edge energy over the valid rows (every second one from 40 on).
double edgeEnergy(const std::vector<ComponentRow>& rows, int valid, const std::uint8_t* gray,
                  const std::uint8_t* lineMask, int W, int H) {
  // Fewer than 3 valid rows give 0, which levelOf turns into level 1.
  if (valid < 3) return 0;
  double total = 0;
  int contributions = 0;
  int seen = 0;
  for (const ComponentRow& row : rows) {
    if (row.count == 0) continue;
    // From 40 valid rows on, only the 2nd, 4th, … valid rows are read: with 41 valid rows, seen
    // values 1, 3, …, 39 give 20 visited rows.
    const bool visit = valid < 40 || seen % 2 == 1;
    ++seen;
    if (!visit) continue;
    std::int64_t sum = 0;
    std::int32_t count = 0;
    getBlur_ByPixInComponentRect(gray, lineMask, W, H, _Rect{0, row.minX, row.maxX, row.minY, row.maxY}, sum, count);
    // A row with no pixels next to the ink adds nothing and is not counted.
    if (count == 0) continue;
    // Each row adds its own mean squared difference, so a large component weighs no more than a
    // small one.
    total += static_cast<double>(sum) / count;
    ++contributions;
  }
  return contributions == 0 ? 0 : total / contributions;
}

// The measure over every `step`-th byte of `plane` (one channel of
// interleaved pixels, or a plane with step 1).
int blurByComponent(const std::uint8_t* plane, int step, int W, int H, BlurRecord& record);

// The level from the contrast, the edge energy E and the character size S.
double levelOf(double brightMean, double darkMean, double E, float S) {
  // Under 10 levels between the bright and dark means scores 0, ahead of every other test.
  if (brightMean - darkMean < 10) return 0;
  if (E == 0 || S < 4) return 1;
  if (E < 50 || S < 7) return 3;
  const int k = E < 300 ? 10 : 12;
  // E = 200 and S = 20 give k = 10, a = 200 + 200 − 10 = 390 and level 39. E = 900 and S = 10 give
  // k = 12, a = 1010 and level 100.
  const auto a = static_cast<int>(E + S * static_cast<float>(k) - 10);
  return a > 1000 ? 100 : a / 10;
}

}  // namespace

// M = 500 gives 1.5, so even a small photo is shrunk. M = 1200 gives 2.0 and M = 2400 gives 3.0.
// The factor drops at 1500: 1499 gives about 2.50, while 1500 gives 1.875.
float blurScaleFactor(int M) {
  if (M < 600) return 1.5f;
  if (M < 1500) return static_cast<float>(M) / 600.0f;
  return static_cast<float>(M) / 800.0f;
}

// 3000 × 2000 gives f = 3.75 and a working size of 800 × 533.
PlaneSize blurWorkingSize(int W, int H) {
  const float f = blurScaleFactor(std::max(W, H));
  return {static_cast<int>(static_cast<float>(W) / f), static_cast<int>(static_cast<float>(H) / f)};
}

int imgBlur(const std::uint8_t* buffer, int H, int W, int step, int channel) {
  // The measure shrinks the photo first: it reads the channel where it lies
  // rather than a copy of the whole channel.
  const std::uint8_t* first = channelStart(buffer, H, W, step, channel);
  // A channel that cannot be taken scores 0, the same as a very dark photo.
  if (first == nullptr) return 0;
  BlurRecord record{};
  blurByComponent(first, step, W, H, record);
  // Rounds half up. Every early return of blurByComponent leaves record[2] at its zero start, so
  // those cases score 0.
  return static_cast<int>(record[2] + 0.5);
}

int imgBlurWithArray(const std::uint8_t* plane, int W, int H) {
  BlurRecord record{};
  getImgBlurByComponent(plane, W, H, record);
  return static_cast<int>(record[2] + 0.5);
}

int getImgBlurByComponent(const std::uint8_t* plane, int W, int H, BlurRecord& record) {
  // Step 1 reads the plane's bytes one after another.
  return blurByComponent(plane, 1, W, H, record);
}

namespace {

int blurByComponent(const std::uint8_t* plane, int step, int W, int H, BlurRecord& record) {
  // Only this case returns 1. imgBlurWithArray ignores the return and scores 0 through the zeroed
  // record.
  if (plane == nullptr) return 1;
  if (W < 8 || H < 8) return 0;
  // f is kept to take the character size and the row thresholds back to full-size pixels.
  const float f = blurScaleFactor(std::max(W, H));
  const PlaneSize size = blurWorkingSize(W, H);
  // A very elongated photo shrinks a side to nothing: nothing to measure.
  if (size.width < 1 || size.height < 1) return 0;
  const int w = size.width;
  const int h = size.height;

  std::vector<std::uint8_t> gray(area(w, h));
  // Each step-th byte is read, so an interleaved channel is shrunk straight from the buffer.
  imgResize(plane, step, gray.data(), W, H, w, h);

  // Zeroed here because getImgGrayHistogram only adds.
  std::int32_t histogram[256] = {};
  getImgGrayHistogram(gray.data(), w, h, histogram);
  const double darkMean = extremeMean(histogram, true);
  const double brightMean = extremeMean(histogram, false);
  std::int64_t levels = 0;
  for (int level = 0; level < 256; ++level) levels += static_cast<std::int64_t>(level) * histogram[level];
  // The earlier checks make the working area positive, so this integer division is defined.
  const std::int64_t meanGray = levels / static_cast<std::int64_t>(area(w, h));

  std::vector<std::uint8_t> mask(area(w, h));
  // Ink becomes 255: a pixel at least 10 levels below its 35 × 35 box mean.
  getBinaryImageByFilter(gray.data(), mask.data(), w, h, 35, 35);
  std::vector<std::int32_t> labels(area(w, h));
  bwlabel(mask.data(), w, h, 8, labels.data());
  ComponentMap map;
  // Points are kept because the merge needs them for the centres and the line judgement marks them
  // in the mask.
  get_component_info(labels.data(), w, h, 0, 0, w, h, map, true);

  float s = 0;
  // s, the first character size in working pixels, must be set before the merge, which uses and
  // refines it.
  imgComponent_Projection(map, w, h, s);
  // This copy has to precede the judgement, whose merge erases components from the map.
  std::vector<ComponentRow> rows = getSatisfiedComArray(map);
  // Starts at 1 so that a judgement that returns −1, leaving the verdict unset, counts as having
  // no line structure.
  int verdict = 1;
  // The ink mask's buffer becomes the line mask.
  imgBlur_judge_ByLine(mask.data(), w, h, map, s, verdict);

  // Rows are validated after the judgement, but from the copy, so the erased components still
  // count here.
  const int valid = validateRows(rows, w, h, f);
  const double G = edgeEnergy(rows, valid, gray.data(), mask.data(), w, h);
  // The refined s goes back to full-size pixels: s = 8 with f = 2.5 gives S = 20.
  const float S = f * s;
  double v = 0;
  // Darker pages get their energy boosted as (230 / bright mean)²: a bright mean of 115 gives v =
  // 2 and E = 4G. Above 200 there is no boost. A bright mean of 0 gives v = 0 and E = 0.
  if (brightMean > 200) {
    v = 1;
  } else if (brightMean > 0) {
    v = 230 / brightMean;
  }
  const double E = v * v * G;

  record[0] = S;
  record[1] = G;
  record[3] = E;
  // A mean grey under 13 scores 0 before the line verdict is consulted. Without a usable line
  // structure the score is 2.
  if (meanGray < 13) {
    record[2] = 0;
  } else if (verdict == 1) {
    record[2] = 2;
  } else {
    record[2] = levelOf(brightMean, darkMean, E, S);
  }
  return 0;
}

}  // namespace

int getImgGrayHistogram(const std::uint8_t* plane, int W, int H, std::int32_t* histogram) {
  if (plane == nullptr || histogram == nullptr || W <= 0 || H <= 0) return -1;
  const std::size_t count = area(W, H);
  // Counts are added to what the histogram already holds, so the caller must clear it.
  for (std::size_t i = 0; i < count; ++i) ++histogram[plane[i]];
  return 0;
}

int getBlur_ByPixInComponentRect(const std::uint8_t* gray, const std::uint8_t* mask, int W, int H, const _Rect& rect,
                                 std::int64_t& sum, std::int32_t& count) {
  sum = 0;
  count = 0;
  if (gray == nullptr || mask == nullptr || W <= 0 || H <= 0) return -1;
  const int firstY = std::max(rect.top + 2, 1);
  const int lastY = std::min(rect.bottom - 2, H - 2);
  const int firstX = std::max(rect.left + 2, 1);
  const int lastX = std::min(rect.right - 3, W - 3);
  for (int y = firstY; y <= lastY; ++y) {
    for (int x = firstX; x <= lastX; ++x) {
      if (mask[indexOf(x, y, W)] < 99) continue;
      bool edge = false;
      // The inner break leaves only the column loop. The !edge test in this loop's condition ends
      // the row loop.
      for (int ny = y - 1; ny <= y + 1 && !edge; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if ((nx != x || ny != y) && mask[indexOf(nx, ny, W)] < 99) {
            edge = true;
            break;
          }
        }
      }
      if (!edge) continue;
      // The difference is signed before squaring. The sum is 64-bit because many squares of up to
      // 65025 add up.
      const int d = static_cast<int>(gray[indexOf(x, y, W)]) - gray[indexOf(x + 2, y, W)];
      sum += d * d;
      ++count;
    }
  }
  return 0;
}

std::vector<ComponentRow> getSatisfiedComArray(const ComponentMap& map) {
  std::vector<ComponentRow> rows;
  for (const auto& [label, c] : map) {
    if (c.count > 3) rows.push_back({c.minX, c.maxX, c.minY, c.maxY, c.count});
  }
  return rows;
}

_Point getComponent_avg_x_y(const std::vector<_Point>& points) {
  if (points.empty()) return {};
  std::int64_t sumX = 0;
  std::int64_t sumY = 0;
  for (const _Point& p : points) {
    sumX += p.x;
    sumY += p.y;
  }
  const auto n = static_cast<std::int64_t>(points.size());
  // Integer division truncates: the points (0, 0) and (3, 1) give (1, 0).
  return {static_cast<std::int32_t>(sumX / n), static_cast<std::int32_t>(sumY / n)};
}

int imgBlur_mergeComponentToLine(std::uint8_t* mask, int W, int H, ComponentMap& map,
                                 std::vector<_ComponentLine>& lines, float& s) {
  if (mask == nullptr || W <= 0 || H <= 0) return -1;
  // After this reset, the only zeros in the mask are the centres marked below, and the scan finds
  // the accepted centres by them.
  std::fill(mask, mask + area(W, H), 255);

  // Centre pass. Every component gets its centre; the accepted ones mark it.
  // `byCentre` lists the labels of each centre in ascending order.
  std::map<std::pair<int, int>, std::vector<std::int32_t>> byCentre;
  std::int64_t accepted = 0;
  int small = 0;
  for (auto& [label, c] : map) {
    const _Point centre = getComponent_avg_x_y(c.points);
    c.centerX = centre.x;
    c.centerY = centre.y;
    byCentre[{centre.x, centre.y}].push_back(label);
    const auto dy = static_cast<float>(c.maxY - c.minY);
    const auto n = static_cast<float>(c.count);
    // Acceptance with s = 10: at least 15 pixels and a height from 2.5 to 30.
    if (n >= 1.5f * s && 0.25f * s <= dy && dy <= 3 * s) {
      if (inside(centre.x, centre.y, W, H)) mask[indexOf(centre.x, centre.y, W)] = 0;
      ++accepted;
      // Small means accepted with fewer than 0.8·s² pixels, which is 80 when s = 10.
      if (n < 0.8f * s * s) ++small;
    }
  }
  // With B > 10 the limit is the fixed 0.5, which no pixel count is under.
  const float smallLimit = small < 10 ? 0.0f : small == 10 ? 2 * s : 0.5f;

  // The scan runs column by column, so centres are met left to right and top to bottom within a
  // column. This order decides which line a component meets first.
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      if (mask[indexOf(x, y, W)] != 0) continue;
      auto labelsHere = byCentre.find({x, y});
      if (labelsHere == byCentre.end()) continue;
      // The lowest label of this centre still in the map.
      auto taken = map.end();
      for (std::int32_t label : labelsHere->second) {
        taken = map.find(label);
        if (taken != map.end()) break;
      }
      // Every label at this centre has already been taken.
      if (taken == map.end()) continue;
      // Read before the erase. The noise test compares it with ten times the accepted count.
      const std::size_t heldBefore = map.size();
      _ComponentInfo c = std::move(taken->second);
      // Taking the component out means a later visit to the same centre takes the next label. A
      // dropped component is removed as well.
      map.erase(taken);

      const std::int32_t dx = c.maxX - c.minX;
      const std::int32_t dy = c.maxY - c.minY;
      // A component of at least 21 pixels taller than 6 times its width is dropped: for example 3
      // wide and 20 tall.
      const bool tallStroke = c.count >= 21 && dy > 6 * dx;
      const bool noise = static_cast<float>(c.count) < smallLimit && heldBefore > static_cast<std::size_t>(10 * accepted);
      if (tallStroke || noise) continue;

      bool placed = false;
      for (_ComponentLine& line : lines) {
        // Only a line's last component is compared. A line always holds at least the one component
        // it was made with.
        const _ComponentInfo& p = line.components.back();
        const int distanceX = std::abs(c.centerX - p.centerX);
        const int distanceY = std::abs(c.centerY - p.centerY);
        const bool rowsOverlap = c.minY < p.maxY && p.minY < c.maxY;
        // Boxes must overlap in rows strictly, or the centres must lie within 0.5·s vertically and
        // 4 columns horizontally.
        const bool links = rowsOverlap || (static_cast<float>(distanceY) < 0.5f * s && distanceX <= 4);
        if (!links) continue;
        // With s = 10, a component joins when its centre is under 60 columns from the last one,
        // its height is under 25, and it stays more than 5 pixels from the left and right borders.
        const bool joins = static_cast<float>(distanceX) < 6 * s && static_cast<float>(dy) < 2.5f * s &&
                           static_cast<float>(c.minX) > 0.5f * s &&
                           static_cast<float>(c.maxX) < static_cast<float>(W) - 0.5f * s;
        if (!joins) continue;
        line.minX = std::min(line.minX, c.minX);
        line.minY = std::min(line.minY, c.minY);
        line.maxX = std::max(line.maxX, c.maxX);
        line.maxY = std::max(line.maxY, c.maxY);
        line.components.push_back(std::move(c));
        placed = true;
        // The first linking line in list order takes the component.
        break;
      }
      if (placed) continue;
      // The new line goes before the first line whose startY is at least this centre's y, which
      // keeps the list sorted. A line with an equal startY ends up after it.
      auto before = std::find_if(lines.begin(), lines.end(),
                                 [&](const _ComponentLine& line) { return line.startY >= c.centerY; });
      _ComponentLine line{c.centerX, c.centerY, c.minX, c.minY, c.maxX, c.maxY, {}};
      line.components.push_back(std::move(c));
      lines.insert(before, std::move(line));
    }
  }
  if (lines.empty()) return 0;

  // The main line: the most components among lines taller than s.
  const _ComponentLine* main = &lines.front();
  std::size_t most = 0;
  bool anyTall = false;
  for (const _ComponentLine& line : lines) {
    // The first tall line is always taken. A later one must have strictly more components, so ties
    // keep the earlier line.
    if (static_cast<float>(line.maxY - line.minY) > s && (!anyTall || line.components.size() > most)) {
      main = &line;
      most = line.components.size();
      anyTall = true;
    }
  }
  std::int64_t heights = 0;
  int counted = 0;
  for (const _ComponentInfo& c : main->components) {
    const std::int32_t dy = c.maxY - c.minY;
    // Components of the main line taller than 0.5·s set the new s: heights 10, 12 and 2 with s = 8
    // give (10 + 12) / 2 = 11. If none qualify, s is unchanged.
    if (static_cast<float>(dy) > 0.5f * s) {
      heights += dy;
      ++counted;
    }
  }
  if (counted > 0) s = static_cast<float>(heights) / static_cast<float>(counted);
  return 0;
}

int imgBlur_judge_ByLine(std::uint8_t* mask, int W, int H, ComponentMap& map, float& s, int& verdict) {
  std::vector<_ComponentLine> lines;
  // A failed merge returns −1 with the verdict untouched.
  if (imgBlur_mergeComponentToLine(mask, W, H, map, lines, s) != 0) return -1;
  if (lines.empty()) {
    verdict = 1;
    return 0;
  }
  const bool fewLines = lines.size() < 7;
  int big = 0, notBig = 0, tall = 0, notTall = 0, total = 0, good = 0;
  for (const _ComponentLine& line : lines) {
    // With fewer than 7 lines every line is marked. Otherwise only lines of more than 2 components
    // are marked.
    const bool mark = fewLines || line.components.size() > 2;
    for (const _ComponentInfo& c : line.components) {
      if (static_cast<float>(c.count) > 3 * s * s) {
        ++big;
      } else {
        ++notBig;
      }
      if (static_cast<float>(c.maxY - c.minY) > 1.5f * s) {
        ++tall;
      } else {
        ++notTall;
      }
      if (mark) {
        for (const _Point& p : c.points) {
          // These zeros, together with the centre zeros left by the merge, are what edge energy
          // later reads around.
          if (inside(p.x, p.y, W, H)) mask[indexOf(p.x, p.y, W)] = 0;
        }
      }
      ++total;
    }
    const auto height = static_cast<float>(line.maxY - line.minY);
    // A good line is taller than 0.8·s and shorter than 6·s.
    if (0.8f * s < height && height < 6 * s) ++good;
  }
  // A good line needs s above zero, so the size test never divides by zero.
  const bool fits = good >= 1 && static_cast<float>(total) <= static_cast<float>(area(W, H)) / s;
  // Usable needs a good line, more than 2 components, at most twice as many tall components as
  // short ones, and at most twice as many big ones as not big: 3 tall against 6 short passes.
  verdict = fits && total > 2 && tall <= 2 * notTall && big <= 2 * notBig ? 0 : 1;
  return 0;
}

}  // namespace kelvo::qk
