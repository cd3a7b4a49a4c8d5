#include "ScreenContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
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

// A place on the screen, in pixels: left and top in, right and bottom out.
struct PixelRect {
  long left = 0, top = 0, right = 0, bottom = 0;
};

// `rect` of `view` on the screen, in pixels, clipped to the screen and to
// its clipping ancestors: what one cuts off (a list's header pulled out of
// sight) is not the view's place, and another may show there.
PixelRect rectPixels(const UIView& view, CGRect rect, double scale, const CGImage& screen) {
  auto window = view.window();
  if (!window) return {};
  CGRect inWindow = view.convertRectToView(rect, window);
  for (auto ancestor = view.superview(); ancestor && ancestor != window; ancestor = ancestor->superview()) {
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

// The label's text rectangle on the screen.
PixelRect textPixels(const UILabel& label, double scale, const CGImage& screen) {
  return rectPixels(label, label.textRectForBounds(label.bounds(), label.numberOfLines()), scale, screen);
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

namespace {

// The visible labels and button titles with text, front to back.
std::vector<SavedLook> visibleLabels() {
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
  return looks;
}

bool contains(const PixelRect& r, long x, long y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return {};
  return r;
}

bool isEmpty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// A view's bounds on the screen.
PixelRect viewPixels(const UIView& view, double scale, const CGImage& screen) {
  return rectPixels(view, view.bounds(), scale, screen);
}

// How many of the pixels of `r` show the probe in `probed` and not in
// `behind`: the letters drawn there.
std::size_t letterPixels(const CGImage& probed, const CGImage& behind, const PixelRect& r) {
  std::size_t count = 0;
  for (long y = r.top; y < r.bottom; ++y) {
    for (long x = r.left; x < r.right; ++x) {
      const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
      if (isProbe(probed.pixelAt(px, py)) && !isProbe(behind.pixelAt(px, py))) ++count;
    }
  }
  return count;
}

// The smallest rectangle of `r` that holds the letters drawn there.
PixelRect letterBox(const CGImage& probed, const CGImage& behind, const PixelRect& r) {
  PixelRect box{r.right, r.bottom, r.left, r.top};
  for (long y = r.top; y < r.bottom; ++y) {
    for (long x = r.left; x < r.right; ++x) {
      const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
      if (!isProbe(probed.pixelAt(px, py)) || isProbe(behind.pixelAt(px, py))) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return isEmpty(box) ? PixelRect{} : box;
}

PixelRect inset(const PixelRect& r, long by) {
  PixelRect in{r.left + by, r.top + by, r.right - by, r.bottom - by};
  return isEmpty(in) ? PixelRect{} : in;
}

// Fewer letter pixels than this are an edge's antialiasing, not letters.
constexpr std::size_t kLetterPixels = 6;

bool samePixel(CGPixel a, CGPixel b) {
  const auto near = [](std::uint8_t x, std::uint8_t y) { return std::abs(int(x) - int(y)) <= kProbeTolerance / 3; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

}  // namespace

ScreenLabels examineLabels() {
  std::vector<SavedLook> looks = visibleLabels();
  if (looks.empty()) return {};
  const auto paintAll = [&](const UIColor& colour) {
    for (const auto& look : looks) look.paint(colour);
  };
  paintAll(UIColor::clearColor());
  const CGImageRef behind = drawScreen();
  paintAll(kProbe);
  const CGImageRef probed = drawScreen();
  for (const auto& look : looks) look.restore();
  if (!behind || !probed) return {};

  const double scale = UIScreen::mainScreen()->scale();
  // The labels come front to back: where the text rectangles of two overlap,
  // the probe's letters there are the front one's.
  std::vector<PixelRect> places;
  for (const auto& look : looks) places.push_back(textPixels(*look.label, scale, *behind));
  ScreenLabels result;
  for (std::size_t index = 0; index < looks.size(); ++index) {
    const auto& look = looks[index];
    const PixelRect r = places[index];
    const auto inFront = [&](long x, long y) {
      for (std::size_t other = 0; other < index; ++other) {
        if (contains(places[other], x, y)) return true;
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
    result.contrast.push_back({look.label, text, background, contrastRatio(text, background)});
  }

  // Each label's letters alone, drawn once when a meeting asks for them: what
  // of them shows where another's text or a list's row is.
  std::vector<CGImageRef> alone(looks.size());
  const auto drawnAlone = [&](std::size_t index) {
    if (!alone[index]) {
      paintAll(UIColor::clearColor());
      looks[index].paint(kProbe);
      alone[index] = drawScreen();
      for (const auto& look : looks) look.restore();
    }
    return alone[index];
  };
  const auto lettersAt = [&](std::size_t index, const PixelRect& where) {
    auto drawn = drawnAlone(index);
    return drawn ? letterPixels(*drawn, *behind, where) : 0;
  };

  for (std::size_t front = 0; front < looks.size(); ++front) {
    for (std::size_t back = front + 1; back < looks.size(); ++back) {
      const PixelRect meet = intersection(places[front], places[back]);
      // Text boxes that only touch (a pixel or two of rounding) do not count.
      if (isEmpty(meet) || meet.right - meet.left < 2 * scale || meet.bottom - meet.top < 2 * scale) continue;
      if (lettersAt(front, meet) < kLetterPixels) continue;
      // The back one's letters among the front one's, not beside them: a
      // link laid into a gap left in a text (a quote's "1楼" in the spaces
      // of "回复      ：") does not count.
      auto drawn = drawnAlone(front);
      if (!drawn) continue;
      const PixelRect among = inset(letterBox(*drawn, *behind, meet), static_cast<long>(scale));
      if (!isEmpty(among) && lettersAt(back, among) >= kLetterPixels) {
        result.overlaps.push_back({looks[front].label, looks[back].label});
      }
    }
  }

  // Rows with something on them: a label with text or a picture.
  const auto showsSomething = [](const std::shared_ptr<UITableViewCell>& cell) {
    for (const auto& view : UIScreenProbe::findViews<UIView>(cell)) {
      if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty()) return true;
      if (auto image = std::dynamic_pointer_cast<UIImageView>(view); image && image->image()) return true;
    }
    return false;
  };
  // The screen without the row (and without any label's letters): where
  // it differs from `behind`, the row shows.
  const auto withoutRow = [&](const std::shared_ptr<UITableViewCell>& cell) {
    paintAll(UIColor::clearColor());
    cell->setHidden(true);
    const CGImageRef drawn = drawScreen();
    cell->setHidden(false);
    for (const auto& look : looks) look.restore();
    return drawn;
  };
  const auto views = UIScreenProbe::findViews<UIView>();
  const auto depth = [&](const std::shared_ptr<UIView>& view) {
    return std::find(views.begin(), views.end(), view) - views.begin();
  };
  for (const auto& list : UIScreenProbe::findViews<UITableView>()) {
    for (const auto& cell : list->visibleCells()) {
      if (!UIScreenProbe::isVisible(cell) || !showsSomething(cell)) continue;
      const PixelRect row = intersection(viewPixels(*cell, scale, *behind), viewPixels(*list, scale, *behind));
      if (isEmpty(row)) continue;
      CGImageRef hidden = nullptr;
      for (std::size_t index = 0; index < looks.size(); ++index) {
        const auto& label = looks[index].label;
        if (label->isDescendantOfView(list)) continue;
        const PixelRect meet = intersection(places[index], row);
        if (isEmpty(meet)) continue;
        // The label's own letters there: those of no other label's text.
        std::size_t letters = 0, rowShows = 0;
        for (long y = meet.top; y < meet.bottom; ++y) {
          for (long x = meet.left; x < meet.right; ++x) {
            const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
            if (!isProbe(probed->pixelAt(px, py)) || isProbe(behind->pixelAt(px, py))) continue;
            bool other = false;
            for (std::size_t o = 0; o < places.size() && !other; ++o) other = o != index && contains(places[o], x, y);
            if (!other) ++letters;
          }
        }
        if (letters < kLetterPixels) continue;
        // A bar in front of the list (a tab bar, a title bar) hides the row
        // where its labels are: the row does not show there.
        if (!hidden) hidden = withoutRow(cell);
        if (!hidden) continue;
        for (long y = meet.top; y < meet.bottom; ++y) {
          for (long x = meet.left; x < meet.right; ++x) {
            const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
            if (!samePixel(hidden->pixelAt(px, py), behind->pixelAt(px, py))) ++rowShows;
          }
        }
        if (rowShows < kLetterPixels) continue;
        result.overRows.push_back({label, cell, depth(label) < depth(cell)});
      }
    }
  }

  // Controls in front of a label that hide part of its letters: the label's
  // letters alone, drawn with the control and without it.
  for (const auto& control : UIScreenProbe::findViews<UIControl>()) {
    if (!UIScreenProbe::isVisible(control) || control->alpha() <= 0) continue;
    const PixelRect covering = viewPixels(*control, scale, *behind);
    if (isEmpty(covering)) continue;
    for (std::size_t index = 0; index < looks.size(); ++index) {
      const auto& label = looks[index].label;
      if (label->isDescendantOfView(control) || control->isDescendantOfView(label)) continue;
      if (depth(control) > depth(label)) continue;
      const PixelRect text = places[index];
      const PixelRect meet = intersection(text, covering);
      // All of the text under it: a backdrop, not a control laid over a part.
      if (isEmpty(meet) || (meet.left == text.left && meet.top == text.top && meet.right == text.right &&
                            meet.bottom == text.bottom)) {
        continue;
      }
      auto shown = drawnAlone(index);
      if (!shown) continue;
      paintAll(UIColor::clearColor());
      looks[index].paint(kProbe);
      control->setHidden(true);
      const CGImageRef without = drawScreen();
      control->setHidden(false);
      for (const auto& look : looks) look.restore();
      if (!without) continue;
      std::size_t hiddenLetters = 0;
      for (long y = meet.top; y < meet.bottom; ++y) {
        for (long x = meet.left; x < meet.right; ++x) {
          const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
          if (isProbe(without->pixelAt(px, py)) && !isProbe(behind->pixelAt(px, py)) && !isProbe(shown->pixelAt(px, py))) {
            ++hiddenLetters;
          }
        }
      }
      if (hiddenLetters >= kLetterPixels) result.coveredLabels.push_back({control, label});
    }
  }
  return result;
}

std::vector<LabelContrast> measureLabelContrast() { return examineLabels().contrast; }

}  // namespace kelvo::testing
