// What the answer preview list tells its result handler. Held weakly.
#pragma once

#include <cstdint>

namespace kelvo {

class OCRResultPreviewListController;

class OCRResultPreviewListControllerDelegate {
 public:
  virtual ~OCRResultPreviewListControllerDelegate() = default;
  // OCRResultPreviewListController:didScrollToIndex:, sent unchecked: on
  // every scroll movement (the card nearest the centre), when the
  // full-screen pager settles on another page and when it closes.
  virtual void OCRResultPreviewListControllerDidScrollToIndex(OCRResultPreviewListController& controller,
                                                              std::int64_t index) = 0;
  // OCRResultPreviewListController:didSelectIndex:, the full-screen pager
  // was just opened on card `index`; sent only when answered.
  virtual bool respondsToDidSelectIndex() const { return false; }
  virtual void OCRResultPreviewListControllerDidSelectIndex(OCRResultPreviewListController& controller,
                                                            std::int64_t index) {
    (void)controller;
    (void)index;
  }
};

}  // namespace kelvo
