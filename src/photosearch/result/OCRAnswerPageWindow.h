// Which answer pages of a row of answers exist at a time. Each page is a
// web view with a page engine of its own, so a row of many answers keeps
// only the shown page and those near it: pages are made as the row moves
// and released once they are far away. Rows of up to 2 × kMadeAround + 1
// answers keep every page. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kelvo {

class OCRAnswerDetailContentView;

class OCRAnswerPageWindow {
 public:
  // Pages made on each side of the shown one.
  static constexpr std::size_t kMadeAround = 2;
  // Pages kept on each side; those further away are released.
  static constexpr std::size_t kKeptAround = 3;

  using Pages = std::vector<std::shared_ptr<OCRAnswerDetailContentView>>;
  using Make = std::function<std::shared_ptr<OCRAnswerDetailContentView>(std::size_t index)>;

  OCRAnswerPageWindow() = delete;

  // Whether page `index` is made while page `shown` is shown.
  static bool isMade(std::size_t index, std::size_t shown);
  // Makes (with `make`) each missing page near `shown`, and releases each
  // page far from it (out of its superview, its entry emptied). Answers how
  // many pages it made.
  static std::size_t moveTo(Pages& pages, std::size_t shown, const Make& make);
};

}  // namespace kelvo
