// The thin row above the first day on the daily home telling a signed-in
// user how many supports their daily content received today. Made from its
// interface file "DailySuppotedItemCell"; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class UILabel;

class DailySuppotedItemCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "DailySuppotedItemCell";
  static void registerNib();
  static std::shared_ptr<DailySuppotedItemCell> create(CGRect frame) { return make<DailySuppotedItemCell>(frame); }

  // Shows the count in decimal.
  void setSupportedCount(std::uint64_t count);

  std::shared_ptr<UILabel> showSupportedCountLabel;
};

}  // namespace kelvo
