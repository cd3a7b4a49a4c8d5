// A correction for layouts made for systems that put content under the
// status bar: the view's top constraint to its parent moves it up by 20
// points. Stateless; main thread.
#pragma once

namespace kelvo {

class UIView;

// Lowers by 20 the constant of the first constraint of the parent that ties
// this view's top to the parent's top, then updates the parent's
// constraints (also when there is no such constraint).
void adaptIOS6AtTopContraint(UIView& view);

}  // namespace kelvo
