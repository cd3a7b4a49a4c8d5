#include "platform/uikit/CATransaction.h"

#include <vector>

namespace kelvo {

namespace {

struct Frame {
  double duration = CATransaction::kDefaultDuration;
  bool disableActions = false;
};

// Main thread only, as every layer change.
std::vector<Frame>& frames() {
  static auto* const open = new std::vector<Frame>();
  return *open;
}

}  // namespace

void CATransaction::begin() {
  // A nested transaction starts from its parent's settings.
  frames().push_back(frames().empty() ? Frame{} : frames().back());
}

void CATransaction::commit() {
  if (!frames().empty()) frames().pop_back();
}

void CATransaction::setAnimationDuration(double seconds) {
  if (!frames().empty()) frames().back().duration = seconds;
}

double CATransaction::animationDuration() { return frames().empty() ? kDefaultDuration : frames().back().duration; }

void CATransaction::setDisableActions(bool disable) {
  if (!frames().empty()) frames().back().disableActions = disable;
}

bool CATransaction::disableActions() { return !frames().empty() && frames().back().disableActions; }

bool CATransaction::animatesChanges() { return !frames().empty() && !frames().back().disableActions; }

}  // namespace kelvo
