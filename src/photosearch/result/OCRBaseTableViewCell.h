// The base of the six cells of a photo-search result table; each cell is
// loaded from the interface file of its class's name (registered by
// registerPhotoSearchResultViews). The cells never call the result handler:
// their buttons post the photo-search notifications (OCRResultNotifications.h).
// Held by their table; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class KXTabTipView;

class OCRBaseTableViewCell : public UITableViewCell {
 public:
  // The tag of the answer list view inside an answers cell.
  static constexpr std::int64_t kAnswerViewTag = 999;
  // Positions of an answers cell's page indicator, whatever the answers.
  static constexpr std::int64_t kAnswerPositions = 5;

 protected:
  // The answers cells' indicator: 5 positions, centred in `topView` by
  // constraints at its own size.
  static std::shared_ptr<KXTabTipView> installTabTipView(const std::shared_ptr<UIView>& topView);
  // Replaces the view tagged 999 in `holder` with `view`, tagged 999.
  static void replaceAnswerView(const std::shared_ptr<UIView>& holder, const std::shared_ptr<UIView>& view);
};

}  // namespace kelvo
