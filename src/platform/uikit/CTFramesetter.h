// Sets an attributed text in frames on the one text-metrics model
// (TextMetrics.h): the same advances, wrapping and line heights as every
// label, with run delegates measured as they say and the first paragraph
// style's line break mode and line spacing. Without run delegates its sizes
// equal TextMetrics::layout's. Keeps the text as it was when made (later
// changes to the caller's string are not seen) and the layout of the last
// width asked for. Held by shared_ptr; one thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {

class CTFrame;
class NSAttributedString;

class CTFramesetter {
 public:
  // Characters without a font are set in `defaultFont` (the system font of
  // 12 points unless given).
  static std::shared_ptr<CTFramesetter> createWithAttributedString(const NSAttributedString& text,
                                                                   const UIFont& defaultFont = UIFont());
  // The same without a copy: the caller must not change `text` while the
  // framesetter and its frames are in use.
  static std::shared_ptr<CTFramesetter> createWithAttributedString(std::shared_ptr<const NSAttributedString> text,
                                                                   const UIFont& defaultFont = UIFont());

  // The size the whole text needs within `constraints`: a width not above 0
  // or infinite sets no wrapping, a height not above 0 or infinite no limit.
  // Width of the widest line set, height of the lines that fit with their
  // spacing.
  CGSize suggestFrameSizeWithConstraints(CGSize constraints) const;
  // The lines of the text that fit in `rect` (wrapped at its width).
  std::shared_ptr<CTFrame> createFrame(CGRect rect) const;
  // How many lines the whole text takes wrapped at `width` (not above 0 or
  // infinite: no wrapping). Not a CoreText call: it answers from the layout
  // a measurement keeps, so a caller that only needs to know whether the
  // text reaches a line limit builds no frame.
  std::size_t lineCountForWidth(CGFloat width) const;

 private:
  CTFramesetter(std::shared_ptr<const NSAttributedString> text, UIFont defaultFont);
  const std::shared_ptr<const TextLayout>& layoutForWidth(CGFloat width, bool withGlyphBoxes) const;

  std::shared_ptr<const NSAttributedString> text_;
  UIFont defaultFont_;
  mutable std::optional<CGFloat> cachedWidth_;
  mutable std::shared_ptr<const TextLayout> cached_;
  mutable bool cachedHasGlyphBoxes_ = false;
};

}  // namespace kelvo
