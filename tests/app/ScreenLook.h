// What a person would call broken in the look of the screen on show, one
// line per fault, each naming the screen and the views:
//   - a picture the bundle lacks on a visible view;
//   - a label whose text stands out from what is behind its letters by less
//     than the minimum contrast ratio (WCAG's formula, see ScreenContrast.h);
//   - a visible label drawn over another visible label, or over a list's row
//     (or a row drawn over it);
//   - a visible control in front of a visible label hiding part of its
//     letters;
//   - a plate (an image view with a picture) 0 high or 0 wide, with visible
//     content laid over where it should be.
// Main thread.
#pragma once

#include <string>
#include <vector>

namespace kelvo::testing {

inline constexpr double kMinimumContrast = 3;

std::vector<std::string> screenLookFaults(const std::string& screen, double minimumContrast = kMinimumContrast);

// The name a person would give the screen: the controller on show, "launch"
// before there is one.
std::string visibleScreenName();

}  // namespace kelvo::testing
