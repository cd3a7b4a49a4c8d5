// One line of a laid-out frame: its runs, typographic bounds, character
// offsets, and its drawing with the text drawing of the whole platform
// (TextDrawing.h). Made by CTFrame; held by shared_ptr; main thread or the
// thread that laid it out.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/CTRun.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {

class CGContext;

class CTLine {
 public:
  // Line `index` of `layout`, which must come from TextMetrics::layoutFrame
  // of `text`; both are shared, not copied.
  CTLine(std::shared_ptr<const NSAttributedString> text, std::shared_ptr<const TextLayout> layout, std::size_t index,
         UIFont defaultFont);

  // Width without the hanging spaces at its end; the largest ascent and
  // descent of its runs (of the font at its place for an empty line).
  CTTypographicBounds typographicBounds() const;
  // The line's height in the model: ascent + descent.
  CGFloat height() const { return line_.height; }
  const TextLine& textLine() const { return line_; }
  // Made on first use.
  const std::vector<CTRun>& glyphRuns() const;
  // From the line's first character to past its last (line break excluded).
  NSRange stringRange() const { return NSMakeRange(line_.location, line_.end - line_.location); }
  // How far across the line the character at UTF-16 `index` starts: 0 before
  // the line, the full width (hanging spaces included) at or past its end.
  CGFloat offsetForStringIndex(std::size_t index) const;

  // Draws the line's characters with its baseline starting at `origin`, in
  // the context's own (y-down) coordinates; characters of a run delegate
  // draw nothing (their owner draws them). Characters without a font or
  // colour take the default font and black.
  void draw(CGContext& context, CGPoint origin) const;

 private:
  std::shared_ptr<const NSAttributedString> text_;
  std::shared_ptr<const TextLayout> layout_;
  const TextLine& line_;
  UIFont defaultFont_;
  mutable std::optional<std::vector<CTRun>> runs_;
};

}  // namespace kelvo
