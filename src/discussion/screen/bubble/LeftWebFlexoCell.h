// The discussion row of a question-bank answer: a left cell whose content
// view is the web bubble. The row is filled once; its height is the
// assembled one until the page reports, then the page bubble's, which the
// cell tells its delegate so that the table reloads. Made once per
// discussion screen from its interface file "LeftWebFlexoCell" and never
// reused for another row; main thread.
#pragma once

#include <memory>

#include "discussion/screen/bubble/LeftFlexoCell.h"
#include "discussion/screen/bubble/LeftWebContentView.h"

namespace kelvo {

class LeftWebFlexoCell;

// The cell's extra report; its delegate answers it beside
// LeftFlexoCellDelegate.
class LeftWebFlexoCellDelegate {
 public:
  virtual ~LeftWebFlexoCellDelegate() = default;
  virtual void leftWebFlexoCell(LeftWebFlexoCell& cell, double height) = 0;
};

class LeftWebFlexoCell : public LeftFlexoCell, public LeftWebContentViewDelegate {
 public:
  static constexpr const char* kNibName = "LeftWebFlexoCell";
  static void registerNib();

  // No reuse identifier: the table never pools this cell, so a reload
  // cannot hand the page bubble to a plain left row (which would show it
  // blank) while the adapter keeps answering it for the page's row.
  LeftWebFlexoCell();

  // The left cell's assembly with the web bubble; nothing once loaded.
  void setCellData(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio) override;
  void leftWebContentView(LeftWebContentView& view, double height) override;

  const std::shared_ptr<LeftWebContentView>& webContentView() const { return webContentView_; }
  double height() const { return height_; }
  bool isContentLoadFinished() const { return isContentLoadFinished_; }

 private:
  std::shared_ptr<LeftWebContentView> webContentView_;
  double height_ = 0;
  bool isContentLoadFinished_ = false;
};

}  // namespace kelvo
