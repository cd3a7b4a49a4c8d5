// What the address-book and Weibo inviting lists share below their screens:
// the white page their interface files start from, the reward figures they
// quote, the hint row that heads the list of people to invite, the ticked
// entries of a list, and the waiting view shown while a request runs. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class KXLoadingView;
class NSAttributedString;
class UITableViewCell;
class UIView;

namespace inviting {

// A white page the size of the container's tab pages: the screen less the
// title bar and the tab strip above them.
std::shared_ptr<UIView> pageRoot();

// The Pibbet reward of `kind` as the configuration gives it.
std::int32_t reward(std::int64_t kind);

// A row that cannot be selected: the band picture across `width` ×
// `height`, and over it a clear label at (15, 10), 290 × 20, showing `text`.
std::shared_ptr<UITableViewCell> rewardHintCell(const std::string& identifier, CGFloat width, CGFloat height,
                                                const NSAttributedString& text);

// The entries of `list` that are ticked, in list order.
template <typename Entry>
std::vector<std::shared_ptr<Entry>> selectedEntries(const std::vector<std::shared_ptr<Entry>>& list) {
  std::vector<std::shared_ptr<Entry>> selected;
  for (const auto& entry : list) {
    if (entry->isSelected) selected.push_back(entry);
  }
  return selected;
}

// The one waiting view of a page: showing another dismisses nothing, and
// dismissing takes away the last one shown, once.
class LoadingSlot {
 public:
  void show(const std::string& title);
  void dismiss();

 private:
  std::weak_ptr<KXLoadingView> loading_;
};

}  // namespace inviting
}  // namespace kelvo
