/*
 * Pages are indexed like the answers. moveTo walks every entry once: it releases those further
 * than kKeptAround from the shown page and makes the empty ones within kMadeAround.
 */
#include "photosearch/result/OCRAnswerPageWindow.h"

#include <utility>

#include "photosearch/result/OCRAnswerDetailContentView.h"

namespace kelvo {
namespace {

std::size_t distance(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

bool OCRAnswerPageWindow::isMade(std::size_t index, std::size_t shown) { return distance(index, shown) <= kMadeAround; }

std::size_t OCRAnswerPageWindow::moveTo(Pages& pages, std::size_t shown, const Make& make) {
  std::size_t made = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Pages at distance 3 are kept but never made. With page 5 shown, pages 2 and 8 stay if
    // present, 1 and 9 are released, and only 3 to 7 are made when missing.
    if (distance(i, shown) > kKeptAround) {
      if (auto page = std::exchange(pages[i], nullptr)) page->removeFromSuperview();
    } else if (!pages[i] && isMade(i, shown)) {
      pages[i] = make(i);
      // If make returns null, the entry stays empty and is not counted; it is tried again at the
      // next move.
      if (pages[i]) ++made;
    }
  }
  return made;
}

}  // namespace kelvo
