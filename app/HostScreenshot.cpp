/*
 * Answers whether any window is unhidden, writes a PNG of the main screen to a path, and builds a
 * numbered file path for each script step. The screenshot is drawn and written while phone time is
 * held, and an empty PNG gives an error without writing anything.
 */
#include "HostScreenshot.h"

#include <cstdio>

#include "HostClock.h"
#include "platform/foundation/Files.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo::host {

bool screenShowsAWindow() {
  for (const auto& window : UIApplication::sharedApplication()->windows()) {
    if (!window->isHidden()) return true;
  }
  return false;
}

Result<void> writeScreenshot(const std::string& path) {
  // The phone does not live on while the host draws and writes its picture.
  const PhoneTimeHeld held;
  const Bytes png = UIImagePNGRepresentation(UIScreen::mainScreen()->snapshotImage());
  if (png.empty()) return makeError("KelvoHost", 3, "the screen could not be drawn");
  return Files::writeAtomically(path, png);
}

std::string screenshotPathForStep(const std::string& folder, int index, const std::string& step) {
  char number[16];
  // Pads to two digits: 3 gives "03", while 123 stays "123".
  std::snprintf(number, sizeof number, "%02d", index);
  std::string name;
  for (const char c : step) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    // Each byte of a UTF-8 character becomes its own '-', so "Tap OK!" gives "Tap-OK-".
    name += plain ? c : '-';
  }
  return folder + "/" + number + "-" + name + ".png";
}

}  // namespace kelvo::host
