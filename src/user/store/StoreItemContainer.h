// One section of a native store page: the title strip above a grid of
// store item tiles, two to a row (175 points high, with a 1-point line
// above, between and below the rows), every tile tapping through to the
// same delegate. Laid out from the number of items on a 320-point screen;
// held by the page it is added to; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class Item;
class StoreItemViewDelegate;

class StoreItemContainer : public UIView {
 public:
  static constexpr CGFloat kWidth = 320;
  static constexpr CGFloat kTitleHeight = 30;
  static constexpr CGFloat kRowHeight = 175;
  static constexpr CGFloat kTileWidth = 132;

  using Items = std::vector<std::shared_ptr<Item>>;

  // (0, 0, 320, 30 + 175 r + r + 1) for r = ceil(n / 2) rows.
  static CGRect getContainerFrame(const Items& items);
  // The title strip and one tile per item, in order.
  static std::shared_ptr<StoreItemContainer> initWithTitle(const std::string& title, const Items& items,
                                                           const std::shared_ptr<StoreItemViewDelegate>& delegate);
  // Where tile i sits inside the grid.
  static CGRect tileFrame(std::size_t index);

  std::shared_ptr<StoreItemViewDelegate> itemViewDelegate() const { return itemViewDelegate_.lock(); }

  void initContainerTitle(const std::string& title);
  void initContainerContent(const Items& items);

 private:
  std::weak_ptr<StoreItemViewDelegate> itemViewDelegate_;
};

}  // namespace kelvo
