// Told when a card of the answer preview list is tapped or swiped up.
// Held weakly by the list view.
#pragma once

#include <cstdint>

namespace kelvo {

class OCRResultPreviewListView;

class OCRResultPreviewListViewDelegate {
 public:
  virtual ~OCRResultPreviewListViewDelegate() = default;
  // OCRResultPreviewListView:didSelectIndex: with the card's index.
  virtual void OCRResultPreviewListViewDidSelectIndex(OCRResultPreviewListView& listView, std::int64_t index) = 0;
};

}  // namespace kelvo
