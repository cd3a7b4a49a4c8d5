// The host's pictures of the screen: what the phone's screen shows now (every
// visible window, back to front), as a PNG file of the screen's size times
// its scale. Main thread.
#pragma once

#include <string>

#include "platform/foundation/Result.h"

namespace kelvo::host {

// Whether a window shows: before one does, a picture would be blank.
bool screenShowsAWindow();

// Writes the PNG to `path` (parent folders made as needed).
Result<void> writeScreenshot(const std::string& path);

// "<folder>/<NN>-<step>.png" for the `index`th step (from 1), with characters
// other than letters, digits and '-' in the step name made '-'.
std::string screenshotPathForStep(const std::string& folder, int index, const std::string& step);

}  // namespace kelvo::host
