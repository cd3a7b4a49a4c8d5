// What the full-screen answer pager tells the preview list. Held weakly.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class OCRDetailFullScreenShowController;
class UIView;

class OCRDetailFullScreenShowControllerDelegate {
 public:
  virtual ~OCRDetailFullScreenShowControllerDelegate() = default;
  // didDismissWithCurrentPage:, at the start of closing with the page shown
  // last; sent only when answered.
  virtual bool respondsToDidDismissWithCurrentPage() const { return false; }
  virtual void OCRDetailFullScreenShowControllerDidDismissWithCurrentPage(OCRDetailFullScreenShowController& controller,
                                                                          std::int64_t page) {
    (void)controller;
    (void)page;
  }
  // changePage:, whenever the user settles on another page.
  virtual void OCRDetailFullScreenShowControllerChangePage(OCRDetailFullScreenShowController& controller,
                                                           std::int64_t page) {
    (void)controller;
    (void)page;
  }
  // didDismissWithDetailView: is part of the interface but never sent.
  virtual void OCRDetailFullScreenShowControllerDidDismissWithDetailView(OCRDetailFullScreenShowController& controller,
                                                                         const std::shared_ptr<UIView>& view) {
    (void)controller;
    (void)view;
  }
};

}  // namespace kelvo
