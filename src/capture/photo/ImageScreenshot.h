// A picture of the whole application as the person sees it (the share
// screen's screenshot). Main thread: it reads the windows and their layers.
#pragma once

#include <memory>

namespace kelvo {

class UIImage;

// The main screen's bounds at the screen's scale on a transparent canvas,
// with every window of the application rendered in the application's window
// order (back to front), each placed by its centre, transform and anchor
// point. Hidden windows draw nothing. Null when the screen's canvas cannot be
// made.
std::shared_ptr<UIImage> screenshot();

}  // namespace kelvo
