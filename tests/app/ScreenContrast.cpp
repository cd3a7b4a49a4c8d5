#include "ScreenContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo::testing {
namespace {

// Magenta: no label of the client is drawn in it.
const UIColor kProbe = UIColor::colorWithRed(1, 0, 1, 1);
constexpr int kProbeTolerance = 24;

bool isProbe(CGPixel p) {
  return p.r >= 255 - kProbeTolerance && p.g <= kProbeTolerance && p.b >= 255 - kProbeTolerance;
}

double channel(std::uint8_t value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t byte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

// What a label's letters look like: its colour (the first character's, for
// attributed text; the highlighted one when highlighted), and how much of it
// shows through the label and its ancestors' alpha.
UIColor drawnColour(const UILabel& label, double& alpha) {
  UIColor colour = label.textColor();
  if (label.isHighlighted() && label.highlightedTextColor()) colour = *label.highlightedTextColor();
  if (const auto& attributed = label.attributedText(); attributed && attributed->length() > 0) {
    if (auto own = attributed->attributesAtIndex(0).foregroundColor) colour = *own;
  }
  alpha = colour.alpha();
  for (const UIView* view = &label; view; view = view->superview().get()) alpha *= view->alpha();
  return colour;
}

// The label's letters in `colour` (or its own when nullopt), with no shadow
// while measuring.
struct SavedLook {
  std::shared_ptr<UILabel> label;
  UIColor textColour;
  std::optional<UIColor> highlightedColour;
  std::optional<UIColor> shadowColour;
  std::optional<NSAttributedString> attributed;

  void paint(const UIColor& colour) const {
    label->setTextColor(colour);
    if (highlightedColour) label->setHighlightedTextColor(colour);
    label->setShadowColor(std::nullopt);
    if (attributed) {
      NSAttributedString plain = *attributed;
      plain.addForegroundColor(colour, NSRange{0, plain.length()});
      label->setAttributedText(plain);
    }
  }
  void restore() const {
    if (attributed) label->setAttributedText(attributed);
    label->setTextColor(textColour);
    label->setHighlightedTextColor(highlightedColour);
    label->setShadowColor(shadowColour);
  }
};

CGImageRef drawScreen() {
  auto shot = UIScreen::mainScreen()->snapshotImage();
  return shot ? shot->CGImage() : nullptr;
}

// The label's text rectangle on the screen, in pixels, clipped to it.
struct PixelRect {
  long left = 0, top = 0, right = 0, bottom = 0;
};

PixelRect textPixels(const UILabel& label, double scale, const CGImage& screen) {
  CGRect text = label.textRectForBounds(label.bounds(), label.numberOfLines());
  auto window = label.window();
  if (!window) return {};
  CGRect inWindow = label.convertRectToView(text, window);
  // What a clipping ancestor cuts off (a list's header pulled out of sight)
  // is not the label's place: another label may show there.
  for (auto ancestor = label.superview(); ancestor && ancestor != window; ancestor = ancestor->superview()) {
    if (ancestor->clipsToBounds()) {
      inWindow = CGRectIntersection(inWindow, ancestor->convertRectToView(ancestor->bounds(), window));
    }
  }
  if (CGRectIsEmpty(inWindow)) return {};
  const CGPoint origin = window->convertPointToWindow(inWindow.origin, nullptr);
  PixelRect r;
  r.left = std::max(0L, std::lround(origin.x * scale));
  r.top = std::max(0L, std::lround(origin.y * scale));
  r.right = std::min(static_cast<long>(screen.width()), std::lround((origin.x + inWindow.size.width) * scale));
  r.bottom = std::min(static_cast<long>(screen.height()), std::lround((origin.y + inWindow.size.height) * scale));
  return r;
}

}  // namespace

double relativeLuminance(CGPixel c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrastRatio(CGPixel a, CGPixel b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hexColour(CGPixel c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::vector<LabelContrast> measureLabelContrast() {
  std::vector<SavedLook> looks;
  const auto add = [&](const std::shared_ptr<UILabel>& label) {
    if (!label || label->isHidden() || label->text().empty() || label->bounds().size.width <= 0 ||
        label->bounds().size.height <= 0) {
      return;
    }
    looks.push_back({label, label->textColor(), label->highlightedTextColor(), label->shadowColor(),
                     label->attributedText()});
  };
  // A button's title is part of the button for the probe, but a person
  // reads it like any label.
  for (auto& view : UIScreenProbe::findViews<UIView>()) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(view)) {
      add(label);
    } else if (auto button = std::dynamic_pointer_cast<UIButton>(view)) {
      add(button->titleLabel());
    }
  }
  if (looks.empty()) return {};
  for (const auto& look : looks) look.paint(UIColor::clearColor());
  const CGImageRef behind = drawScreen();
  for (const auto& look : looks) look.paint(kProbe);
  const CGImageRef probed = drawScreen();
  for (const auto& look : looks) look.restore();
  if (!behind || !probed) return {};

  const double scale = UIScreen::mainScreen()->scale();
  // The labels come front to back: where the text rectangles of two overlap,
  // the probe's letters there are the front one's.
  std::vector<PixelRect> places;
  for (const auto& look : looks) places.push_back(textPixels(*look.label, scale, *behind));
  std::vector<LabelContrast> measured;
  for (std::size_t index = 0; index < looks.size(); ++index) {
    const auto& look = looks[index];
    const PixelRect r = places[index];
    const auto inFront = [&](long x, long y) {
      for (std::size_t other = 0; other < index; ++other) {
        const PixelRect& o = places[other];
        if (x >= o.left && x < o.right && y >= o.top && y < o.bottom) return true;
      }
      return false;
    };
    std::vector<CGPixel> under;
    for (long y = r.top; y < r.bottom; ++y) {
      for (long x = r.left; x < r.right; ++x) {
        const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
        if (isProbe(probed->pixelAt(px, py)) && !isProbe(behind->pixelAt(px, py)) && !inFront(x, y)) {
          under.push_back(behind->pixelAt(px, py));
        }
      }
    }
    if (under.size() < 4) continue;
    std::nth_element(under.begin(), under.begin() + static_cast<long>(under.size() / 2), under.end(),
                     [](CGPixel a, CGPixel b) { return relativeLuminance(a) < relativeLuminance(b); });
    const CGPixel background = under[under.size() / 2];
    double alpha = 1;
    const UIColor colour = drawnColour(*look.label, alpha);
    const auto over = [&](double c, std::uint8_t b) { return byte(c * alpha + (b / 255.0) * (1 - alpha)); };
    const CGPixel text{over(colour.red(), background.r), over(colour.green(), background.g),
                       over(colour.blue(), background.b), 255};
    measured.push_back({look.label, text, background, contrastRatio(text, background)});
  }
  return measured;
}

}  // namespace kelvo::testing
