#include "discussion/screen/ViewMoveObservation.h"

#include <utility>

#include "platform/foundation/ClassRegistry.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

ViewMoveObservation::ViewMoveObservation(const std::shared_ptr<UIView>& view, std::function<void()> moved)
    : view_(view) {
  if (!view) return;
  auto shared = std::make_shared<std::function<void()>>(std::move(moved));
  for (const char* key : {UIView::kFrameKey, UIView::kCenterKey}) {
    ClassRegistry::addObserver(*view, this, key, nullptr, [shared](const KeyValueChange&) { (*shared)(); });
  }
}

ViewMoveObservation::~ViewMoveObservation() {
  auto view = view_.lock();
  if (!view) return;
  for (const char* key : {UIView::kFrameKey, UIView::kCenterKey}) ClassRegistry::removeObserver(*view, this, key);
}

}  // namespace kelvo
