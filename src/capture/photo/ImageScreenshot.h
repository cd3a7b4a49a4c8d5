// A picture of the whole application as the person sees it (the share
// screen's screenshot). Main thread: it reads the windows and their layers.
#pragma once

#include <memory>

namespace kelvo {

class UIImage;

// The main screen's bounds at the screen's scale on a transparent canvas,
// with every shown window of the application drawn in the application's window
// order (back to front), each placed by its centre, transform and anchor
// point. Null when the screen's canvas cannot be made.
//
// Windows are drawn with this file's own small renderer: layer background
// colours (with their opacity) and layer contents, through sublayers and
// subviews in order; no clipping, borders, shadows or text.
std::shared_ptr<UIImage> screenshot();

}  // namespace kelvo
