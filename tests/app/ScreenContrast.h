// How well the texts on the screen stand out: for every visible label (a
// button's title among them), its text colour against the pixels drawn right
// behind its letters, as the WCAG contrast ratio. The screen is drawn twice,
// once with every label's letters left out and once with them in a probe
// colour; the pixels where the probe shows whole are the letters' place, and
// the first drawing gives what lies behind them there; where two labels' text
// rectangles overlap, the probe's letters belong to the front one. A label
// whose letters nothing shows of (covered, or under a dimming layer) is not
// measured.
// The same drawings, with drawings of one label's letters alone and of the
// screen without a row, tell where the letters of two labels show in one
// place, where a label's letters show over a list's row (the label outside
// the list), and where a control in front hides part of a label's letters.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CGImage.h"

namespace kelvo {

class UIControl;
class UILabel;
class UITableViewCell;

namespace testing {

// WCAG relative luminance of an sRGB colour (alpha ignored), 0..1.
double relativeLuminance(CGPixel colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(CGPixel a, CGPixel b);

struct LabelContrast {
  std::shared_ptr<UILabel> label;
  CGPixel text;        // the label's colour as drawn over the background
  CGPixel background;  // the median, by luminance, of the pixels behind the letters
  double ratio = 0;
};

// Two visible labels whose letters both show where their text rectangles
// meet, the front one first.
struct LabelOverlap {
  std::shared_ptr<UILabel> front;
  std::shared_ptr<UILabel> back;
};

// A visible label outside a list whose letters show where one of its rows
// with something on it shows too (the screen drawn without the row differs
// there): drawn over the row, or showing through it from behind. A bar in
// front of the list hides the row under its labels, and does not count.
struct LabelOverRow {
  std::shared_ptr<UILabel> label;
  std::shared_ptr<UITableViewCell> row;
  bool inFront = false;
};

// A visible control in front of a label, not holding it, whose drawing hides
// some of the label's letters (the screen drawn without the control shows
// them there). A control that only lies over part of the text counts: one
// that holds the whole text under it is a backdrop or a dimming layer, and a
// clear one hides nothing.
struct ControlOverLabel {
  std::shared_ptr<UIControl> control;
  std::shared_ptr<UILabel> label;
};

struct ScreenLabels {
  // The visible labels and button titles with text that show some of their
  // letters.
  std::vector<LabelContrast> contrast;
  std::vector<LabelOverlap> overlaps;
  std::vector<LabelOverRow> overRows;
  std::vector<ControlOverLabel> coveredLabels;
};

ScreenLabels examineLabels();
// examineLabels().contrast.
std::vector<LabelContrast> measureLabelContrast();

// "#rrggbb".
std::string hexColour(CGPixel colour);

}  // namespace testing
}  // namespace kelvo
