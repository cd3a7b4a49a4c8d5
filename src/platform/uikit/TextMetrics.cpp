#include "platform/uikit/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "platform/uikit/CGFont.h"
#include "platform/uikit/CTRunDelegate.h"
#include "platform/uikit/NSAttributedString.h"

namespace kelvo {

namespace {

// Widths are sums of fractions of the point size; a line of exactly the
// available width must fit whatever order the sum was taken in.
constexpr CGFloat kFitSlack = 1e-9;

struct Glyph {
  char32_t cp = 0;
  // Its UTF-8 sequence in the laid-out text ("\r\n" is one break glyph).
  std::size_t byte = 0;
  std::size_t bytes = 0;
  CGFloat width = 0;
  CGFloat lineHeight = 0;
  CGFloat ascent = 0;
  CGFloat descent = 0;
  CGFloat pointSize = 0;
  std::size_t utf16 = 0;
  std::size_t utf16Length = 1;
  bool isBreak = false;
  // Measured by a run delegate.
  bool isObject = false;
  bool isSpace = false;
  bool isWide = false;
};

// One UTF-8 sequence at `i`: the code point and its length. Invalid bytes
// decode as U+FFFD, one byte each.
char32_t decodeOne(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  length = 1;
  if (b0 < 0x80) return b0;
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
    length = 2;
    return (static_cast<char32_t>(b0 & 0x1F) << 6) | byte(1);
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
    const char32_t cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (byte(1) << 6) | byte(2);
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
      length = 3;
      return cp;
    }
    return 0xFFFD;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    const char32_t cp = (static_cast<char32_t>(b0 & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      length = 4;
      return cp;
    }
  }
  return 0xFFFD;
}

bool isLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

Glyph makeGlyph(char32_t cp, std::size_t byte, std::size_t bytes, const UIFont& font) {
  Glyph g;
  g.cp = cp;
  g.byte = byte;
  g.bytes = bytes;
  g.pointSize = font.pointSize();
  g.lineHeight = font.lineHeight();
  g.ascent = font.ascender();
  g.descent = -font.descender();
  g.isBreak = isLineBreak(cp);
  const auto cls = TextMetrics::classify(cp);
  g.isSpace = cls == TextMetrics::CharacterClass::Space;
  g.isWide = cls == TextMetrics::CharacterClass::Wide;
  return g;
}

bool isControl(char32_t c) { return c != '\t' && (c < 0x20 || (c >= 0x7F && c < 0xA0)); }

// Characters the face shapes: all but wide ones, line breaks and controls.
bool isShaped(char32_t c) {
  return !isLineBreak(c) && !isControl(c) && TextMetrics::classify(c) != TextMetrics::CharacterClass::Wide;
}

struct EmGlyph {
  unsigned index = 0;
  double x = 0;
  double y = 0;
  double squeeze = 1;
};

// The advance of each character of `text` in ems (line breaks 0) and, with
// `glyphs`, the glyphs that draw them, placed in ems from the start. Runs
// of shaped characters go through the face's shaper; a character the face
// lacks, a wide one and any character without a face take their class
// advance, wide glyphs drawn centred in it (squeezed when wider).
void shapeEms(std::u32string_view text, std::vector<double>& ems, std::vector<EmGlyph>* glyphs) {
  ems.assign(text.size(), 0);
  const auto face = CGFont::systemFont();
  double x = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = text[i];
    if (face && isShaped(c)) {
      std::size_t j = i + 1;
      while (j < text.size() && isShaped(text[j])) ++j;
      const auto run = face->shape(text.substr(i, j - i));
      std::vector<double> starts(j - i);
      for (std::size_t k = 0; k < j - i; ++k) {
        starts[k] = x;
        ems[i + k] = run->missing[k] ? TextMetrics::advanceUnits(text[i + k]) / 1000.0 : run->advances[k];
        x += ems[i + k];
      }
      if (glyphs) {
        for (const auto& g : run->glyphs) glyphs->push_back({g.index, starts[g.character] + g.x, g.y, 1});
      }
      i = j;
      continue;
    }
    const double box = isLineBreak(c) ? 0 : TextMetrics::advanceUnits(c) / 1000.0;
    ems[i] = box;
    if (glyphs && face && box > 0 && TextMetrics::classify(c) != TextMetrics::CharacterClass::Space) {
      const CGFont::Glyph glyph = face->glyphForCharacter(c);
      if (glyph.index != 0) {
        const double squeeze = glyph.advance > box && glyph.advance > 0 ? box / glyph.advance : 1;
        const double inset = glyph.advance < box ? (box - glyph.advance) / 2 : 0;
        glyphs->push_back({glyph.index, x + inset, 0, squeeze});
      }
    }
    x += box;
    ++i;
  }
}

// The glyphs of one layout. A layout needs one glyph a character; the
// buffer stays with the thread between layouts (up to kKeptGlyphs), so that
// laying out a long text again at each key does not take a text-sized block
// from the system and hand it back each time (paying page faults for it).
// A layout started inside another (a run delegate measuring text) uses a
// buffer of its own.
class GlyphBuffer {
 public:
  GlyphBuffer() : kept_(!keptInUse()) {
    if (kept_) keptInUse() = true;
  }
  ~GlyphBuffer() {
    if (!kept_) return;
    auto& glyphs = keptGlyphs();
    glyphs.clear();
    if (glyphs.capacity() > kKeptGlyphs) std::vector<Glyph>().swap(glyphs);
    keptInUse() = false;
  }
  GlyphBuffer(const GlyphBuffer&) = delete;
  GlyphBuffer& operator=(const GlyphBuffer&) = delete;

  std::vector<Glyph>& glyphs() { return kept_ ? keptGlyphs() : own_; }

 private:
  static constexpr std::size_t kKeptGlyphs = 1 << 14;
  static std::vector<Glyph>& keptGlyphs() {
    thread_local std::vector<Glyph> glyphs;
    return glyphs;
  }
  static bool& keptInUse() {
    thread_local bool inUse = false;
    return inUse;
  }

  bool kept_;
  std::vector<Glyph> own_;
};

// Decodes `text` into `glyphs`, asking `fontAt(utf16Index)` for each
// character's font. "\r\n" becomes one break. `adjust(glyph)` may mark it
// as measured by a run delegate; the others are then measured by their
// shaped runs.
template <typename FontAt, typename Adjust>
void decode(std::string_view text, FontAt fontAt, Adjust adjust, std::vector<Glyph>& glyphs) {
  glyphs.clear();
  // Grown by doubling: text growing by a character at each key would
  // otherwise take a block a little bigger every time, which the system
  // hands out fresh (mapped, paid for in page faults) and takes back.
  if (glyphs.capacity() < text.size()) glyphs.reserve(std::max(text.size(), 2 * glyphs.capacity()));
  std::size_t utf16 = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const char32_t cp = decodeOne(text, i, length);
    if (cp == '\n' && !glyphs.empty() && glyphs.back().cp == '\r') {
      glyphs.back().bytes += 1;
      glyphs.back().cp = '\n';  // a further "\n" is a break of its own
    } else {
      glyphs.push_back(makeGlyph(cp, i, length, fontAt(utf16)));
      glyphs.back().utf16 = utf16;
      glyphs.back().utf16Length = cp >= 0x10000 ? 2 : 1;
      adjust(glyphs.back());
    }
    utf16 += cp >= 0x10000 ? 2 : 1;
    i += length;
  }
  // Each character's advance from its shaped run, at its own font's size
  // (every face shares the advances, so runs go across font changes).
  std::u32string points(glyphs.size(), 0);
  for (std::size_t i = 0; i < glyphs.size(); ++i) points[i] = glyphs[i].cp;
  std::vector<double> ems;
  shapeEms(points, ems, nullptr);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (!glyphs[i].isObject) glyphs[i].width = ems[i] * glyphs[i].pointSize;
  }
}

struct Line {
  std::size_t paragraph = 0;
  std::size_t begin = 0;       // first glyph, in the paragraph
  std::size_t visibleEnd = 0;  // past the last glyph that counts
  std::size_t end = 0;         // past the hanging spaces
  CGFloat width = 0;
};

using Glyphs = std::span<const Glyph>;

struct Paragraph {
  Glyphs glyphs;
  // The line height, ascent and descent of an empty paragraph.
  CGFloat emptyLineHeight = 0;
  CGFloat emptyAscent = 0;
  CGFloat emptyDescent = 0;
  // Where an empty paragraph stands, in UTF-16 units.
  std::size_t emptyLocation = 0;
};

CGFloat sumWidth(Glyphs g, std::size_t a, std::size_t b) {
  CGFloat w = 0;
  for (std::size_t i = a; i < b; ++i) w += g[i].width;
  return w;
}

// Fills lines of a paragraph stretch by stretch, cutting a stretch too wide
// for a whole line by character. `line` is the open line, updated in place.
class LineBuilder {
 public:
  LineBuilder(Glyphs glyphs, std::size_t paragraph, CGFloat maxWidth, std::vector<Line>& out)
      : glyphs_(glyphs), maxWidth_(maxWidth), out_(out) {
    line_.paragraph = paragraph;
  }

  bool empty() const { return line_.end == line_.begin; }

  // Adds glyphs [a, b) (no spaces among them) as visible content, breaking
  // before any that does not fit.
  void addByCharacter(std::size_t a, std::size_t b) {
    for (std::size_t i = a; i < b; ++i) {
      const CGFloat w = glyphs_[i].width;
      if (!empty() && full_ + w > maxWidth_ + kFitSlack) newLine(i);
      place(i + 1, w);
    }
  }

  // Adds a unit [a, visibleEnd) + spaces [visibleEnd, end) that must stay
  // together when it fits on a line.
  void addWord(std::size_t a, std::size_t visibleEnd, std::size_t end) {
    const CGFloat w = sumWidth(glyphs_, a, visibleEnd);
    if (!empty() && full_ + w > maxWidth_ + kFitSlack) newLine(a);
    if (empty() && w > maxWidth_ + kFitSlack) {
      addByCharacter(a, visibleEnd);
    } else {
      place(visibleEnd, w);
    }
    addHangingSpaces(visibleEnd, end);
  }

  void addHangingSpaces(std::size_t a, std::size_t b) {
    if (a >= b) return;
    if (empty()) {
      // Spaces that open a paragraph are content.
      place(b, sumWidth(glyphs_, a, b));
      return;
    }
    full_ += sumWidth(glyphs_, a, b);
    line_.end = b;
  }

  void finish() {
    if (!empty() || out_.empty() || out_.back().paragraph != line_.paragraph) out_.push_back(line_);
  }

 private:
  void place(std::size_t newEnd, CGFloat width) {
    visible_ = full_ + width;
    full_ = visible_;
    line_.visibleEnd = line_.end = newEnd;
    line_.width = visible_;
  }
  void newLine(std::size_t at) {
    out_.push_back(line_);
    line_.begin = line_.visibleEnd = line_.end = at;
    line_.width = 0;
    visible_ = full_ = 0;
  }

  Glyphs glyphs_;
  CGFloat maxWidth_;
  std::vector<Line>& out_;
  Line line_;
  CGFloat visible_ = 0;
  CGFloat full_ = 0;
};

// Where the line breaking rules of Unicode (with the Chinese tailoring)
// let a line end inside a paragraph: breaks[k] is true when a line may
// start at glyph k. A run delegate's character breaks as an ideograph does.
// Without the rules (no break data) every character is a break.
std::vector<bool> lineBreaks(Glyphs g) {
  std::vector<bool> breaks(g.size() + 1, false);
  thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  if (!iterator) {
    std::fill(breaks.begin(), breaks.end(), true);
    return breaks;
  }
  std::u16string units;
  units.reserve(g.size() + 1);
  std::vector<std::size_t> glyphAt;  // UTF-16 unit -> glyph
  glyphAt.reserve(g.size() + 1);
  for (std::size_t i = 0; i < g.size(); ++i) {
    const char32_t cp = g[i].isObject ? U'\u4E00' : g[i].cp;
    if (cp >= 0x10000) {
      units.push_back(static_cast<char16_t>(U16_LEAD(cp)));
      units.push_back(static_cast<char16_t>(U16_TRAIL(cp)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    glyphAt.resize(units.size(), i);
  }
  glyphAt.push_back(g.size());
  // Read in place, not copied.
  const icu::UnicodeString text(false, units.data(), static_cast<std::int32_t>(units.size()));
  iterator->setText(text);
  for (std::int32_t b = iterator->next(); b != icu::BreakIterator::DONE; b = iterator->next()) {
    breaks[glyphAt[static_cast<std::size_t>(b)]] = true;
  }
  // The iterator keeps a reference to the text, which goes now.
  iterator->setText(icu::UnicodeString());
  return breaks;
}

// Lines end only where the rules allow; a stretch between two such places
// that is wider than the whole width is the one thing cut by character.
void wrapParagraph(Glyphs g, std::size_t paragraph, CGFloat maxWidth, std::vector<Line>& out) {
  LineBuilder builder(g, paragraph, maxWidth, out);
  const std::vector<bool> breaks = std::isinf(maxWidth) ? std::vector<bool>(g.size() + 1, false) : lineBreaks(g);
  std::size_t i = 0;
  while (i < g.size()) {
    std::size_t j = i + 1;
    while (j < g.size() && !breaks[j]) ++j;
    // Spaces ending the stretch hang.
    std::size_t visibleEnd = j;
    while (visibleEnd > i && g[visibleEnd - 1].isSpace) --visibleEnd;
    if (visibleEnd == i) {
      builder.addHangingSpaces(i, j);
    } else {
      builder.addWord(i, visibleEnd, j);
    }
    i = j;
  }
  builder.finish();
}

// What a layout's lines carry besides their sizes and ranges: drawn lines
// need their texts (and a frame's lines each character's box as well); a
// measurement needs neither.
enum class LineDetail { kSizes, kTexts, kTextsAndBoxes };

// Lays out `glyphs`, decoded from `text`.
TextLayout layoutGlyphs(std::string_view text, Glyphs glyphs, const UIFont& defaultFont, CGFloat maxWidth,
                        int maxLines, NSLineBreakMode mode, CGFloat lineSpacing, LineDetail detail) {
  const bool keepTexts = detail != LineDetail::kSizes;
  const bool keepGlyphs = detail == LineDetail::kTextsAndBoxes;
  const CGFloat defaultLineHeight = defaultFont.lineHeight();
  TextLayout result;
  if (glyphs.empty()) return result;
  if (!(maxWidth > 0) || std::isinf(maxWidth)) maxWidth = std::numeric_limits<CGFloat>::infinity();

  std::vector<Paragraph> paragraphs(1);
  const auto setEmpty = [](Paragraph& p, CGFloat lineHeight, CGFloat ascent, CGFloat descent, std::size_t at) {
    p.emptyLineHeight = lineHeight;
    p.emptyAscent = ascent;
    p.emptyDescent = descent;
    p.emptyLocation = at;
  };
  setEmpty(paragraphs[0], defaultLineHeight, defaultFont.ascender(), -defaultFont.descender(), 0);
  // Each paragraph's glyphs are the ones between two breaks.
  std::size_t start = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto& g = glyphs[i];
    if (!g.isBreak) continue;
    paragraphs.back().glyphs = glyphs.subspan(start, i - start);
    start = i + 1;
    if (paragraphs.back().glyphs.empty()) setEmpty(paragraphs.back(), g.lineHeight, g.ascent, g.descent, g.utf16);
    if (i + 1 < glyphs.size()) {
      paragraphs.emplace_back();
      setEmpty(paragraphs.back(), g.lineHeight, g.ascent, g.descent, g.utf16 + g.utf16Length);
    }
  }
  if (start < glyphs.size()) paragraphs.back().glyphs = glyphs.subspan(start);

  std::vector<Line> lines;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    if (paragraphs[p].glyphs.empty()) {
      Line empty;
      empty.paragraph = p;
      lines.push_back(empty);
    } else {
      wrapParagraph(paragraphs[p].glyphs, p, maxWidth, lines);
    }
  }

  const bool truncating = mode == NSLineBreakMode::ByTruncatingTail || mode == NSLineBreakMode::ByTruncatingHead ||
                          mode == NSLineBreakMode::ByTruncatingMiddle;
  std::size_t kept = lines.size();
  if (maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines)) {
    kept = static_cast<std::size_t>(maxLines);
    result.truncated = true;
  }

  // A line is as high as its highest font; a line holding a run delegate's
  // character is its largest ascent plus its largest descent (the same for
  // fonts alone, whose ascent and descent are fixed parts of the height).
  auto measure = [&](const Paragraph& para, std::size_t a, std::size_t b, TextLine& out) {
    CGFloat h = 0;
    CGFloat ascent = 0;
    CGFloat descent = 0;
    bool object = false;
    for (std::size_t i = a; i < b; ++i) {
      const Glyph& g = para.glyphs[i];
      h = std::max(h, g.lineHeight);
      ascent = std::max(ascent, g.ascent);
      descent = std::max(descent, g.descent);
      object = object || g.isObject;
    }
    if (a >= b) {
      out.height = para.emptyLineHeight;
      out.ascent = para.emptyAscent;
      out.descent = para.emptyDescent;
      return;
    }
    out.height = object ? ascent + descent : h;
    out.ascent = ascent;
    out.descent = descent;
  };
  auto keep = [&](const Paragraph& para, std::size_t a, std::size_t b, TextLine& out) {
    out.end = a < b ? para.glyphs[b - 1].utf16 + para.glyphs[b - 1].utf16Length : out.location;
    if (!keepGlyphs) return;
    CGFloat x = 0;
    for (std::size_t i = a; i < b; ++i) {
      const Glyph& g = para.glyphs[i];
      out.glyphs.push_back(TextGlyphBox{g.utf16, g.utf16Length, x, g.width});
      x += g.width;
    }
  };
  // A paragraph's glyphs stand for consecutive bytes of the text.
  auto textOf = [text](const Paragraph& para, std::size_t a, std::size_t b) {
    if (a >= b) return std::string();
    const std::size_t from = para.glyphs[a].byte;
    return std::string(text.substr(from, para.glyphs[b - 1].byte + para.glyphs[b - 1].bytes - from));
  };

  for (std::size_t n = 0; n < kept; ++n) {
    const Line& line = lines[n];
    const Paragraph& para = paragraphs[line.paragraph];
    TextLine out;
    out.location = line.begin < para.glyphs.size() ? para.glyphs[line.begin].utf16 : para.emptyLocation;
    if (result.truncated && truncating && n + 1 == kept) {
      // The rest of the paragraph, cut to fit with the ellipsis.
      const auto& g = para.glyphs;
      const CGFloat size = line.begin < g.size() ? g[line.begin].pointSize : defaultLineHeight / 1.2;
      const CGFloat ellipsis = TextMetrics::widthOfString("\u2026", UIFont::systemFontOfSize(size));
      std::size_t best = line.begin;
      CGFloat bestWidth = 0;
      CGFloat running = 0;
      for (std::size_t i = line.begin; i < g.size(); ++i) {
        running += g[i].width;
        if (g[i].isSpace) continue;
        if (running + ellipsis > maxWidth + kFitSlack) break;
        best = i + 1;
        bestWidth = running;
      }
      if (keepTexts) out.text = textOf(para, line.begin, best) + "\u2026";
      out.width = bestWidth + ellipsis;
      measure(para, line.begin, std::max(best, line.begin + (g.empty() ? 0 : 1)), out);
      keep(para, line.begin, best, out);
    } else {
      if (keepTexts) out.text = textOf(para, line.begin, line.visibleEnd);
      out.width = line.width;
      measure(para, line.begin, line.end, out);
      keep(para, line.begin, line.end, out);
    }
    result.size.width = std::max(result.size.width, out.width);
    result.size.height += out.height;
    result.lines.push_back(std::move(out));
  }
  result.lineSpacing = lineSpacing;
  if (result.lines.size() > 1) result.size.height += lineSpacing * static_cast<CGFloat>(result.lines.size() - 1);
  return result;
}

}  // namespace

TextMetrics::CharacterClass TextMetrics::classify(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
    return c == '\t' ? CharacterClass::Space : CharacterClass::Zero;
  }
  if (c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A)) return CharacterClass::Space;
  if (c >= '0' && c <= '9') return CharacterClass::Digit;
  if (c < 0x80) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter ? CharacterClass::Letter : CharacterClass::Punctuation;
  }
  if ((c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7) return CharacterClass::Punctuation;
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
      c == 0xFEFF) {
    return CharacterClass::Zero;
  }
  if ((c >= 0x2010 && c <= 0x205F) || (c >= 0x20A0 && c <= 0x20CF)) return CharacterClass::Punctuation;
  const bool wide = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) ||
                    (c >= 0x3040 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                    (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
                    c >= 0x10000;
  return wide ? CharacterClass::Wide : CharacterClass::Letter;
}

int TextMetrics::advanceUnits(char32_t c) {
  switch (classify(c)) {
    case CharacterClass::Wide: return 1000;
    case CharacterClass::Digit: return 550;
    case CharacterClass::Space: return 250;
    case CharacterClass::Punctuation: return 300;
    case CharacterClass::Zero: return 0;
    case CharacterClass::Letter: return 500;
  }
  return 500;
}

namespace {

std::u32string codePoints(std::string_view text) {
  std::u32string points;
  points.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    points.push_back(decodeOne(text, i, length));
    i += length;
  }
  return points;
}

}  // namespace

CGFloat TextMetrics::widthOfString(std::string_view text, const UIFont& font) {
  std::vector<double> ems;
  shapeEms(codePoints(text), ems, nullptr);
  double total = 0;
  for (const double em : ems) total += em;
  return total * font.pointSize();
}

std::vector<TextGlyph> TextMetrics::glyphRun(std::string_view text, const UIFont& font, CGFloat* width) {
  std::vector<double> ems;
  std::vector<EmGlyph> placed;
  shapeEms(codePoints(text), ems, &placed);
  const double size = font.pointSize();
  if (width) {
    double total = 0;
    for (const double em : ems) total += em;
    *width = total * size;
  }
  std::vector<TextGlyph> glyphs;
  glyphs.reserve(placed.size());
  for (const auto& g : placed) glyphs.push_back({g.index, g.x * size, g.y * size, g.squeeze});
  return glyphs;
}

TextLayout TextMetrics::layout(std::string_view text, const UIFont& font, CGFloat maxWidth, int maxLines,
                               NSLineBreakMode mode, CGFloat lineSpacing) {
  GlyphBuffer buffer;
  decode(text, [&](std::size_t) -> const UIFont& { return font; }, [](Glyph&) {}, buffer.glyphs());
  return layoutGlyphs(text, buffer.glyphs(), font, maxWidth, maxLines, mode, lineSpacing, LineDetail::kTexts);
}

TextLayout TextMetrics::layoutFrame(std::string_view text, const UIFont& font, CGFloat maxWidth) {
  GlyphBuffer buffer;
  decode(text, [&](std::size_t) -> const UIFont& { return font; }, [](Glyph&) {}, buffer.glyphs());
  return layoutGlyphs(text, buffer.glyphs(), font, maxWidth, 0, NSLineBreakMode::ByWordWrapping, 0,
                      LineDetail::kTextsAndBoxes);
}

namespace {

TextLayout layoutAttributed(const NSAttributedString& text, const UIFont& defaultFont, CGFloat maxWidth,
                            int maxLines, NSLineBreakMode mode, CGFloat lineSpacing, LineDetail detail) {
  std::shared_ptr<CTRunDelegate> delegate;
  // Attributes are looked up once per stretch that shares them, and only
  // the two that measure.
  NSRange stretch = NSMakeRange(0, 0);
  const UIFont* font = &defaultFont;
  GlyphBuffer buffer;
  decode(
      text.string(),
      [&](std::size_t index) -> const UIFont& {
        if (index < stretch.location || index >= NSMaxRange(stretch)) {
          auto attributes = text.layoutAttributesAtIndex(index, stretch);
          delegate = std::move(attributes.runDelegate);
          font = attributes.font ? attributes.font : &defaultFont;
        }
        return *font;
      },
      [&](Glyph& g) {
        if (!delegate || g.isBreak) return;
        // Measured as the delegate says; breaks like a wide character.
        g.isObject = true;
        g.isWide = true;
        g.isSpace = false;
        g.width = delegate->width();
        g.ascent = delegate->ascent();
        g.descent = delegate->descent();
        g.lineHeight = g.ascent + g.descent;
      },
      buffer.glyphs());
  NSRange firstStretch;
  const UIFont* first = text.layoutAttributesAtIndex(0, firstStretch).font;
  return layoutGlyphs(text.string(), buffer.glyphs(), first ? *first : defaultFont, maxWidth, maxLines, mode,
                      lineSpacing, detail);
}

}  // namespace

TextLayout TextMetrics::layout(const NSAttributedString& text, const UIFont& defaultFont, CGFloat maxWidth,
                               int maxLines, NSLineBreakMode mode) {
  return layoutAttributed(text, defaultFont, maxWidth, maxLines, mode, text.firstParagraphStyle().lineSpacing,
                          LineDetail::kTexts);
}

TextLayout TextMetrics::layoutFrame(const NSAttributedString& text, const UIFont& defaultFont, CGFloat maxWidth,
                                    bool keepGlyphBoxes) {
  const NSParagraphStyle style = text.firstParagraphStyle();
  return layoutAttributed(text, defaultFont, maxWidth, 0, style.lineBreakMode, style.lineSpacing,
                          keepGlyphBoxes ? LineDetail::kTextsAndBoxes : LineDetail::kSizes);
}

}  // namespace kelvo
