// Told of the taps on a daily comment row: its praise button and its
// author. Main thread.
#pragma once

namespace kelvo {

class DailyCommentCell;

class DailyCommentCellDelegate {
 public:
  virtual ~DailyCommentCellDelegate() = default;
  virtual void dailyCommentCellDidTapPraiseButton(DailyCommentCell& cell) = 0;
  virtual void dailyCommentCellDidTapUser(DailyCommentCell& cell) = 0;
};

}  // namespace kelvo
