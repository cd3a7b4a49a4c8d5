// Told when a store tile is tapped. Optional; main thread.
#pragma once

#include <memory>

namespace kelvo {

class Item;
class StoreItemView;

class StoreItemViewDelegate {
 public:
  virtual ~StoreItemViewDelegate() = default;
  virtual void storeItemViewDidTap(StoreItemView& view, const std::shared_ptr<Item>& item) {
    (void)view;
    (void)item;
  }
};

}  // namespace kelvo
