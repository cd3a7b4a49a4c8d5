#include "foundation/util/ImageViewStyle.h"

#include <algorithm>
#include <string>

#include "platform/foundation/Text.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::ImageViewStyle {
namespace {

constexpr double kGapAfterName = 5;
constexpr double kRankTopBadgeWidth = 13;
constexpr double kRankTopBadgeGap = 2;
// A name with its badge at least this wide is laid out from the label's left.
constexpr double kRankTopLeftAlignedWidth = 60;
// Each shortening pass drops this many characters: the previous "..." and
// one more of the name (four of the name on the first pass).
constexpr std::size_t kShortenStep = 4;
constexpr const char* kEllipsis = "...";

// The width of `text` in `font` as the labels' older sizing call gives it
// (rounded up to whole points).
double textWidth(const std::string& text, const UIFont& font) { return sizeWithFont(text, font).width; }

void moveToX(UIView& view, double x) {
  CGRect frame = view.frame();
  frame.origin.x = x;
  view.setFrame(frame);
}

}  // namespace

std::string masterImageName(int level) { return "image_master_" + std::to_string(level) + "_mini"; }

void setMasterImage(UIImageView& view, int level) {
  if (level == 0) {
    view.setHidden(true);
    return;
  }
  view.setHidden(false);
  view.setImage(UIImage::imageNamed(masterImageName(level)));
}

void setMasterImageWithUserNameLabel(UIImageView& view, int level, const UILabel& label) {
  const CGRect labelFrame = label.frame();
  const double shown = std::min(textWidth(label.text(), label.font()), labelFrame.size.width);
  moveToX(view, labelFrame.origin.x + shown + kGapAfterName);
  setMasterImage(view, level);
}

void setMasterImageWithUserSexIcon(UIImageView& view, int level, const UIView& icon) {
  const CGRect iconFrame = icon.frame();
  moveToX(view, iconFrame.origin.x + iconFrame.size.width + kGapAfterName);
  setMasterImage(view, level);
}

void setMasterRankTopImage(UIImageView& view, int level, UILabel& label) {
  if (level == 0) {
    moveToX(label, 0);
    label.setTextAlignment(NSTextAlignment::Center);
    setMasterImage(view, 0);
    return;
  }
  double width = textWidth(label.text(), label.font());
  while (width >= kRankTopMaxNameWidth) {
    const std::string current = label.text();
    const std::size_t length = Text::utf16Length(current);
    // Nothing left to drop but the "..." itself (a font so large that even
    // that is too wide): stop rather than cut forever.
    if (length <= kShortenStep) break;
    label.setText(Text::substringToUtf16Index(current, length - kShortenStep) + kEllipsis);
    width = textWidth(label.text(), label.font());
  }
  const double total = width + kRankTopBadgeWidth + kRankTopBadgeGap;
  double textStart = 0;
  if (total >= kRankTopLeftAlignedWidth) {
    label.setTextAlignment(NSTextAlignment::Left);
    textStart = std::max(0.0, (kRankTopCellWidth - total) * 0.5);
    moveToX(label, textStart);
  } else {
    label.setTextAlignment(NSTextAlignment::Center);
    moveToX(label, 0);
    textStart = std::max(0.0, (kRankTopCellWidth - width) * 0.5);
  }
  moveToX(view, width + textStart + kRankTopBadgeGap);
  setMasterImage(view, level);
}

}  // namespace kelvo::ImageViewStyle
