#include "platform/uikit/CGFont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <iostream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<CGFont> CGFont::fontWithPath(const std::string& path) {
  std::shared_ptr<CGFont> font(new CGFont());
  font->path_ = path;
  if (FT_Init_FreeType(&font->library_) != 0) {
    font->library_ = nullptr;
    return nullptr;
  }
  for (FT_Face* face : {&font->lookupFace_, &font->regularFace_, &font->boldFace_}) {
    if (FT_New_Face(font->library_, path.c_str(), 0, face) != 0) {
      *face = nullptr;
      return nullptr;
    }
  }
  font->regular_ = cairo_ft_font_face_create_for_ft_face(font->regularFace_, FT_LOAD_NO_HINTING);
  font->bold_ = cairo_ft_font_face_create_for_ft_face(font->boldFace_, FT_LOAD_NO_HINTING);
  cairo_ft_font_face_set_synthesize(font->bold_, CAIRO_FT_SYNTHESIZE_BOLD);
  if (cairo_font_face_status(font->regular_) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_status(font->bold_) != CAIRO_STATUS_SUCCESS) {
    return nullptr;
  }
  return font;
}

CGFont::~CGFont() {
  // The cairo faces go before the FreeType faces they draw from.
  if (regular_) cairo_font_face_destroy(regular_);
  if (bold_) cairo_font_face_destroy(bold_);
  for (FT_Face face : {lookupFace_, regularFace_, boldFace_}) {
    if (face) FT_Done_Face(face);
  }
  if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<CGFont> CGFont::systemFont() {
  static const std::shared_ptr<CGFont> font = [] {
    const Value files = Bundle::mainBundle()->objectForInfoDictionaryKey("KelvoFontFiles");
    if (files.is_array()) {
      for (const Value& file : files) {
        if (!file.is_string()) continue;
        if (auto loaded = fontWithPath(file.get<std::string>())) return loaded;
      }
    }
    std::cerr << "kelvo: no font file of the bundle's KelvoFontFiles loads; text is not drawn\n";
    return std::shared_ptr<CGFont>();
  }();
  return font;
}

CGFont::Glyph CGFont::glyphForCharacter(char32_t c) const {
  std::lock_guard lock(mutex_);
  if (const auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  Glyph glyph;
  glyph.index = FT_Get_Char_Index(lookupFace_, c);
  if (glyph.index != 0 && FT_Load_Glyph(lookupFace_, glyph.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
      lookupFace_->units_per_EM > 0) {
    glyph.advance = static_cast<double>(lookupFace_->glyph->advance.x) / lookupFace_->units_per_EM;
  }
  glyphs_.emplace(c, glyph);
  return glyph;
}

}  // namespace kelvo
