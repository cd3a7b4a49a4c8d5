// A row of an article's comments: the author's head picture and name, the
// time text, the comment and its praise button, whose title counts the
// praises (shown up to 999 until the reader praises it). Made from its
// interface file "DailyCommentCell"; taps go to its delegate. Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class DailyComment;
class DailyCommentCellDelegate;
class KXImageView;
class UIButton;
class UIControl;
class UILabel;

class DailyCommentCell : public KXTableViewCell {
 public:
  static constexpr const char* kNibName = "DailyCommentCell";
  // The largest praise count a row shows before the reader's own praise.
  static constexpr std::int64_t kShownPraiseLimit = 999;
  static void registerNib();
  static std::shared_ptr<DailyCommentCell> create(CGRect frame) {
    return make<DailyCommentCell>(frame, UITableViewCellStyle::Default, kNibName);
  }
  using KXTableViewCell::KXTableViewCell;

  // The row's height: the comment's height in the system font of 15 points
  // wrapped by characters within 290 points, plus 93.
  static CGFloat calHeightWithDailyComment(const DailyComment& comment);

  void setData(const std::shared_ptr<DailyComment>& comment);
  // One more praise, no longer praisable, the pressed look; the count shows
  // without the 999 cap.
  void makePraise();
  void onButtonPraise(UIControl& sender);
  void onButtonUser(UIControl& sender);

  // Not retained.
  std::weak_ptr<DailyCommentCellDelegate> delegate;
  std::shared_ptr<DailyComment> dailyComment;
  std::shared_ptr<KXImageView> imageViewHead;
  std::shared_ptr<UILabel> labelUserName;
  std::shared_ptr<UILabel> labelTime;
  std::shared_ptr<UILabel> labelContent;
  std::shared_ptr<UIButton> buttonPraise;

 private:
  void showPraiseLook(bool enabled);
};

}  // namespace kelvo
