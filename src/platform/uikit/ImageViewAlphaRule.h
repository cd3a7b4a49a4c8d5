// A rule that every image view's alpha setter asks first, for the client to
// set once at start-up: true refuses the change (the view keeps its alpha).
// None (the default) refuses nothing. Main thread.
#pragma once

namespace kelvo {

class UIImageView;

namespace ImageViewAlphaRule {

using Refusal = bool (*)(const UIImageView& view, double alpha);
void set(Refusal rule);

}  // namespace ImageViewAlphaRule
}  // namespace kelvo
