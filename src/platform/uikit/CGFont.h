// The typeface every text is measured and drawn with: the first font file
// of the bundle's "KelvoFontFiles" list (Info.plist) that loads, else the
// platform's own font file (wqy-microhei, installed by scripts/setup), a face
// covering Chinese and Latin. It shapes runs of text (HarfBuzz over the
// FreeType face) for the text-metrics model (TextMetrics.h), which decides
// where each character goes. Bold is the same face emboldened; italic is
// slanted by the drawer. One shared instance for the process (systemFont),
// loaded on first use and kept to the end; thread-safe.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _cairo_font_face;
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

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

  // A run of text shaped by the face, in ems (at size 1, unhinted).
  struct ShapedRun {
    struct Placed {
      unsigned index = 0;
      // The character (index into the run) whose cluster the glyph draws.
      std::size_t character = 0;
      // From the pen position of its cluster's first glyph, in ems.
      double x = 0;
      double y = 0;
    };
    // Per character of the run: its advance (a cluster's whole advance goes
    // to its first character, the others have 0), and whether the face has
    // no glyph for it (its advance is then the face's empty box, to be
    // replaced by the caller).
    std::vector<double> advances;
    std::vector<bool> missing;
    std::vector<Placed> glyphs;
  };
  // Shaped once and kept: the same text gives the same run. Lines and rows
  // use short runs again and again: the cache holds the kMaxShapedRuns of
  // them used last, and a full cache lets go of the one unused longest, so a
  // long list keeps its rows' runs while it scrolls. A run longer than
  // kMaxLineRunLength characters (a paragraph of Latin text) is kept apart,
  // within kMaxParagraphRunBytes of memory for all such runs, the least
  // recently used going first: a paragraph laid out and drawn again is not
  // shaped again, typing one (a new run at every key) keeps a few megabytes
  // at most, and a paragraph never pushes out a shorter run. A run bigger
  // than that whole budget is shaped each time.
  std::shared_ptr<const ShapedRun> shape(std::u32string_view text) const;
  static constexpr std::size_t kMaxShapedRuns = 32768;
  static constexpr std::size_t kMaxLineRunLength = 256;
  static constexpr std::size_t kMaxParagraphRunBytes = std::size_t{4} << 20;
  // The memory the kept runs take, in bytes: their texts, glyphs and
  // advances, and their places in the cache.
  std::size_t keptRunBytes() const;
  // Smaller bounds, so a test can fill the cache; the count at least 1.
  void setMaxShapedRunsForTesting(std::size_t count) const;
  void setMaxParagraphRunBytesForTesting(std::size_t bytes) const;

  // The face for cairo, plain or emboldened; owned by this font.
  _cairo_font_face* cairoFace(bool bold) const { return bold ? bold_ : regular_; }
  const std::string& path() const { return path_; }

 private:
  CGFont() = default;
  // Lets go of the least recently used runs past the bounds. Requires mutex_.
  void trimRuns() const;

  std::string path_;
  FT_LibraryRec_* library_ = nullptr;
  // Looked up under mutex_; cairo keeps its own faces for drawing.
  FT_FaceRec_* lookupFace_ = nullptr;
  FT_FaceRec_* regularFace_ = nullptr;
  FT_FaceRec_* boldFace_ = nullptr;
  // Shapes over its own FreeType face, under mutex_.
  FT_FaceRec_* shapeFace_ = nullptr;
  hb_font_t* shaper_ = nullptr;
  _cairo_font_face* regular_ = nullptr;
  _cairo_font_face* bold_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;  // guarded by mutex_
  struct KeptRun {
    std::u32string text;
    std::shared_ptr<const ShapedRun> run;
    // What it takes, counted once when it is kept.
    std::size_t bytes = 0;
    bool paragraph = false;
  };
  using RunList = std::list<KeptRun>;
  // Most recently used first; runIndex_ keys view the texts held in the
  // lists' nodes, which stay put while they are in a list.
  mutable RunList lineRuns_;                                                         // guarded by mutex_
  mutable RunList paragraphRuns_;                                                    // guarded by mutex_
  mutable std::unordered_map<std::u32string_view, RunList::iterator> runIndex_;      // guarded by mutex_
  mutable std::size_t lineRunBytes_ = 0;                                             // guarded by mutex_
  mutable std::size_t paragraphRunBytes_ = 0;                                        // guarded by mutex_
  mutable std::size_t maxRuns_ = kMaxShapedRuns;                                     // guarded by mutex_
  mutable std::size_t maxParagraphRunBytes_ = kMaxParagraphRunBytes;                 // guarded by mutex_
};

}  // namespace kelvo
