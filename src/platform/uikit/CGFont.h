// The typeface every text is drawn with: the first font file of the bundle's
// "KelvoFontFiles" list (Info.plist) that loads, a face covering Chinese and
// Latin. Sizes and positions never come from it: the text-metrics model
// (TextMetrics.h) places each character, and the glyph only fills its box.
// Bold is the same face emboldened; italic is slanted by the drawer.
// One shared instance for the process (systemFont), loaded on first use and
// kept to the end; thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct _cairo_font_face;
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kelvo {

class CGFont {
 public:
  // Null when the bundle names no file that loads (reported once on stderr).
  static std::shared_ptr<CGFont> systemFont();
  // The font file at `path` (face 0 of a collection); null when it does not load.
  static std::shared_ptr<CGFont> fontWithPath(const std::string& path);
  ~CGFont();
  CGFont(const CGFont&) = delete;
  CGFont& operator=(const CGFont&) = delete;

  struct Glyph {
    // 0 when the face has no glyph for the character.
    unsigned index = 0;
    // The face's own advance, in ems.
    double advance = 0;
  };
  Glyph glyphForCharacter(char32_t c) const;

  // The face for cairo, plain or emboldened; owned by this font.
  _cairo_font_face* cairoFace(bool bold) const { return bold ? bold_ : regular_; }
  const std::string& path() const { return path_; }

 private:
  CGFont() = default;

  std::string path_;
  FT_LibraryRec_* library_ = nullptr;
  // Looked up under mutex_; cairo keeps its own faces for drawing.
  FT_FaceRec_* lookupFace_ = nullptr;
  FT_FaceRec_* regularFace_ = nullptr;
  FT_FaceRec_* boldFace_ = nullptr;
  _cairo_font_face* regular_ = nullptr;
  _cairo_font_face* bold_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;  // guarded by mutex_
};

}  // namespace kelvo
