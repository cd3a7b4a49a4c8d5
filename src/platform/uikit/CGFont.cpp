/*
 * Loads one font file into four FreeType faces: one for character lookups, two wrapped as cairo
 * faces (plain and emboldened) and one under the HarfBuzz shaper. systemFont builds the
 * process-wide instance once from the bundle's list or the platform file. glyphForCharacter and
 * shape answer from caches kept under mutex_. Shaped runs sit in two most-recently-used lists,
 * line runs bounded by count and paragraph runs by bytes, with one text index over both that
 * trimRuns keeps in step.
 */
#include "platform/uikit/CGFont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <iostream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {

std::shared_ptr<CGFont> CGFont::fontWithPath(const std::string& path) {
  // The constructor is private, so make_shared cannot reach it; once held here, any early return
  // frees whatever was already made through the destructor.
  std::shared_ptr<CGFont> font(new CGFont());
  font->path_ = path;
  // Cleared on failure so the destructor does not free a library that was never made.
  if (FT_Init_FreeType(&font->library_) != 0) {
    font->library_ = nullptr;
    return nullptr;
  }
  // Each role opens its own face from the same file, so lookups, cairo drawing and the shaper
  // never share one FT_Face.
  for (FT_Face* face : {&font->lookupFace_, &font->regularFace_, &font->boldFace_, &font->shapeFace_}) {
    if (FT_New_Face(font->library_, path.c_str(), 0, face) != 0) {
      *face = nullptr;
      return nullptr;
    }
  }
  font->regular_ = cairo_ft_font_face_create_for_ft_face(font->regularFace_, FT_LOAD_NO_HINTING);
  font->bold_ = cairo_ft_font_face_create_for_ft_face(font->boldFace_, FT_LOAD_NO_HINTING);
  // Bold is synthesized from the same outlines rather than taken from a separate bold file.
  cairo_ft_font_face_set_synthesize(font->bold_, CAIRO_FT_SYNTHESIZE_BOLD);
  if (cairo_font_face_status(font->regular_) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_status(font->bold_) != CAIRO_STATUS_SUCCESS) {
    return nullptr;
  }
  // The shaper reads the face's tables through FreeType and measures in
  // font units (its scale is the face's units per em), so runs come out in
  // ems at any size, without hinting.
  hb_face_t* face = hb_ft_face_create_referenced(font->shapeFace_);
  font->shaper_ = hb_font_create(face);
  hb_face_destroy(face);
  // shape divides every position by this value, so a face reporting 0 units per em is refused
  // here.
  if (hb_face_get_upem(hb_font_get_face(font->shaper_)) == 0) return nullptr;
  return font;
}

CGFont::~CGFont() {
  // The cairo faces and the shaper go before the FreeType faces they use.
  if (regular_) cairo_font_face_destroy(regular_);
  if (bold_) cairo_font_face_destroy(bold_);
  if (shaper_) hb_font_destroy(shaper_);
  for (FT_Face face : {lookupFace_, regularFace_, boldFace_, shapeFace_}) {
    if (face) FT_Done_Face(face);
  }
  if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<CGFont> CGFont::systemFont() {
  // A function-local static is initialized once even under concurrent first calls; a null result
  // is kept too, so a failed load is neither retried nor reported twice.
  static const std::shared_ptr<CGFont> font = [] {
    // Read from the bundle folder without making the main bundle: text is
    // measured early, before a test may point the bundle elsewhere.
    const Bundle bundle(Sandbox::bundleRoot());
    // The key is read only when an Info.plist exists in the bundle folder; otherwise files stays a
    // null Value and the list is skipped.
    const Value files = bundle.pathForResource("Info", "plist").empty()
                            ? Value()
                            : bundle.objectForInfoDictionaryKey("KelvoFontFiles");
    if (files.is_array()) {
      for (const Value& file : files) {
        if (!file.is_string()) continue;
        if (auto loaded = fontWithPath(file.get<std::string>())) return loaded;
      }
    }
    // A bundle without the list (a test's own) measures and draws with the
    // platform's font, so text has the same size everywhere.
    if (auto loaded = fontWithPath(KELVO_DEFAULT_FONT_FILE)) return loaded;
    std::cerr << "kelvo: no font file of the bundle's KelvoFontFiles loads; text is not drawn\n";
    return std::shared_ptr<CGFont>();
  }();
  return font;
}

CGFont::Glyph CGFont::glyphForCharacter(char32_t c) const {
  std::lock_guard lock(mutex_);
  // Misses are cached as well (index 0, advance 0), so each character reaches FreeType at most
  // once.
  if (const auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  Glyph glyph;
  glyph.index = FT_Get_Char_Index(lookupFace_, c);
  // FT_LOAD_NO_SCALE leaves the advance in font units, so dividing by units per em gives ems: 1024
  // in a 2048-unit face is 0.5.
  if (glyph.index != 0 && FT_Load_Glyph(lookupFace_, glyph.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
      lookupFace_->units_per_EM > 0) {
    glyph.advance = static_cast<double>(lookupFace_->glyph->advance.x) / lookupFace_->units_per_EM;
  }
  glyphs_.emplace(c, glyph);
  return glyph;
}

std::shared_ptr<const CGFont::ShapedRun> CGFont::shape(std::u32string_view text) const {
  std::lock_guard lock(mutex_);
  if (const auto it = runIndex_.find(text); it != runIndex_.end()) {
    RunList& list = it->second->paragraph ? paragraphRuns_ : lineRuns_;
    // splice moves the node to the front without invalidating iterators, so the index entry stays
    // valid.
    list.splice(list.begin(), list, it->second);
    return it->second->run;
  }

  auto run = std::make_shared<ShapedRun>();
  run->advances.assign(text.size(), 0);
  run->missing.assign(text.size(), false);
  hb_buffer_t* buffer = hb_buffer_create();
  // Each character is added with its own index as its cluster, and this level keeps clusters in
  // character order, so a cluster number names the run's character directly.
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  for (std::size_t i = 0; i < text.size(); ++i) {
    hb_buffer_add(buffer, static_cast<hb_codepoint_t>(text[i]), static_cast<unsigned>(i));
  }
  hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
  hb_buffer_guess_segment_properties(buffer);
  // Text runs left to right here, whatever its script says.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_shape(shaper_, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  const double em = hb_face_get_upem(hb_font_get_face(shaper_));
  run->glyphs.reserve(count);
  // Starts at a value no character has, so the first glyph always opens a cluster.
  std::size_t cluster = text.size();
  double pen = 0;
  for (unsigned g = 0; g < count; ++g) {
    const std::size_t character = std::min<std::size_t>(infos[g].cluster, text.size() - 1);
    // A new cluster resets the pen, so x is measured from the cluster's first glyph. For example,
    // with 2048 units per em, a base glyph advancing 1200 and a mark at x_offset -600 place the
    // mark at 600/2048 em.
    if (character != cluster) {
      cluster = character;
      pen = 0;
    }
    // After shaping, codepoint holds the glyph index; 0 is the face's empty glyph, so it is
    // flagged and not placed, but its advance is still counted.
    if (infos[g].codepoint == 0) {
      run->missing[character] = true;
    } else {
      run->glyphs.push_back({infos[g].codepoint, character, (pen + positions[g].x_offset) / em,
                             -positions[g].y_offset / em});
    }
    // Every glyph in a cluster adds to the cluster's character, so later characters of a ligature
    // keep 0.
    run->advances[character] += positions[g].x_advance / em;
    pen += positions[g].x_advance;
  }
  hb_buffer_destroy(buffer);
  KeptRun kept{std::u32string(text), run, 0, text.size() > kMaxLineRunLength};
  // The list's node with the text, the run with its control block and
  // vectors, the index's node and bucket.
  kept.bytes = sizeof(KeptRun) + 4 * sizeof(void*) + kept.text.capacity() * sizeof(char32_t) +
               sizeof(ShapedRun) + 2 * sizeof(void*) + run->advances.capacity() * sizeof(double) +
               run->missing.capacity() / 8 + run->glyphs.capacity() * sizeof(ShapedRun::Placed) +
               sizeof(std::pair<const std::u32string_view, RunList::iterator>) + 2 * sizeof(void*);
  // A run larger than the whole paragraph budget is returned without being cached.
  if (kept.paragraph && kept.bytes > maxParagraphRunBytes_) return run;
  RunList& list = kept.paragraph ? paragraphRuns_ : lineRuns_;
  (kept.paragraph ? paragraphRunBytes_ : lineRunBytes_) += kept.bytes;
  list.push_front(std::move(kept));
  // The key must view the string inside the list node, because kept.text was moved from and is
  // left empty.
  runIndex_.emplace(list.front().text, list.begin());
  trimRuns();
  return run;
}

void CGFont::trimRuns() const {
  const auto dropLast = [this](RunList& list, std::size_t& bytes) {
    // The index entry goes first, because its key views the text held in the node being popped.
    runIndex_.erase(list.back().text);
    bytes -= list.back().bytes;
    list.pop_back();
  };
  while (lineRuns_.size() > maxRuns_) dropLast(lineRuns_, lineRunBytes_);
  while (paragraphRunBytes_ > maxParagraphRunBytes_) dropLast(paragraphRuns_, paragraphRunBytes_);
}

std::size_t CGFont::keptRunBytes() const {
  std::lock_guard lock(mutex_);
  return lineRunBytes_ + paragraphRunBytes_;
}

void CGFont::setMaxShapedRunsForTesting(std::size_t count) const {
  std::lock_guard lock(mutex_);
  // A count of 0 would be raised to 1, so the line run just shaped still stays cached.
  maxRuns_ = std::max<std::size_t>(count, 1);
  trimRuns();
}

void CGFont::setMaxParagraphRunBytesForTesting(std::size_t bytes) const {
  std::lock_guard lock(mutex_);
  // No lower bound: with 0, every paragraph run exceeds the budget and is shaped again each time.
  maxParagraphRunBytes_ = bytes;
  trimRuns();
}

}  // namespace kelvo
