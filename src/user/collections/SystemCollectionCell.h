// A collected question-bank question: its grade and course, and its text
// (three lines at most), with the more button. Its long press (as it
// begins) and more button ask for the uncollect menu. The class height
// agrees with the layout. From the interface file "SystemCollectionCell";
// held by its table, the delegate weakly. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/control/KXCommonCell.h"

namespace kelvo {

class KXRemixView;
class SystemCollectionCell;
class SystemQuestion;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UILabel;

class SystemCollectionCellDelegate {
 public:
  virtual ~SystemCollectionCellDelegate() = default;
  virtual void systemCollectionCellDidLongPress(SystemCollectionCell& cell) = 0;
};

class SystemCollectionCell : public KXCommonCell {
 public:
  static constexpr const char* kName = "SystemCollectionCell";
  static constexpr const char* kReuseIdentifier = "SystemCollectionCellId";
  static constexpr CGFloat kFontSize = 15;
  static constexpr int kMaxLines = 3;
  static constexpr CGFloat kTextTop = 40;

  explicit SystemCollectionCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                std::string reuseIdentifier = kReuseIdentifier);
  ~SystemCollectionCell() override;
  static void registerNib();

  void awakeFromNib() override;
  void setCellData(const std::shared_ptr<SystemQuestion>& question);
  void handleLongPress(UIGestureRecognizer& recognizer);
  void onClickButtonMore(UIControl& sender);

  // The text's measured height + 10 + 40 + 10.
  static CGFloat getCellHeight(const SystemQuestion& question);

  const std::shared_ptr<SystemQuestion>& question() const { return question_; }
  void setDelegate(const std::shared_ptr<SystemCollectionCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets (remixQuestionContent is made in awakeFromNib).
  std::shared_ptr<UIView> contentBackView;
  std::shared_ptr<UILabel> subjectLabel;
  std::shared_ptr<KXRemixView> remixQuestionContent;
  std::shared_ptr<UIButton> buttonMore;

 private:
  std::shared_ptr<SystemQuestion> question_;
  std::weak_ptr<SystemCollectionCellDelegate> delegate_;
};

}  // namespace kelvo
