/*
 * Shared helpers for the thread's rows: text measuring, stretched backgrounds, plain labels and an
 * empty fallback for missing strings. They hold no state, and the cells use textHeight both for
 * their class height operations and in layoutSubviews so both agree.
 */
#include "community/view/CommunityCellParts.h"

#include "foundation/util/KXImageCompressor.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::community_cells {

CGFloat textHeight(const std::string& text, CGFloat fontSize, CGFloat width) {
  // Empty text returns 0 without measuring, which the cells rely on to drop the text gap.
  if (text.empty()) return 0;
  // Character wrapping matches the cells' labels, so the measured lines are the ones shown.
  return sizeWithFont(text, UIFont::systemFontOfSize(fontSize), CGSizeMake(width, 0), NSLineBreakMode::ByCharWrapping)
      .height;
}

std::shared_ptr<UIImage> stretched(const char* name, CGFloat top, CGFloat left, CGFloat bottom, CGFloat right) {
  auto image = UIImage::imageNamed(name);
  // A picture the bundle lacks yields null rather than a stretched image.
  if (!image) return nullptr;
  return KXImageCompressor::resizableImage(image, UIEdgeInsetsMake(top, left, bottom, right));
}

std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize,
                                  UIColor colour) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(colour);
  label->setBackgroundColor(UIColor::clearColor());
  parent->addSubview(label);
  return label;
}

const std::string& textOf(const std::optional<std::string>& text) {
  // A static empty string lets a reference be returned for nullopt; the other reference is only
  // valid while the optional lives.
  static const std::string empty;
  return text ? *text : empty;
}

}  // namespace kelvo::community_cells
