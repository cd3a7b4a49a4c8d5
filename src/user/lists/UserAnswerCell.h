// One of the user's answers in a list: the question's text (two lines at
// most) or a note that it has a picture, the divider with the adopted mark,
// the caption, the answer's text (three lines at most), its picture, a note
// for a voice part, and the last activity time, with the more button. It
// lays itself out from the answer and gives the table its row height by a
// class operation (summed in single precision) that agrees with the layout
// to the half point. From the interface file "UserAnswerCell"; held by its
// table, the delegate weakly. Another user's answer list uses it too. Main
// thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/control/KXCommonCell.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class UIButton;
class UIControl;
class UILabel;
class UserAnswer;
class UserAnswerCell;

class UserAnswerCellDelegate {
 public:
  virtual ~UserAnswerCellDelegate() = default;
  // Sent by the more button (the row has no long press of its own).
  virtual void userAnswerCellDidLongPress(UserAnswerCell& cell) = 0;
};

class UserAnswerCell : public KXCommonCell {
 public:
  static constexpr const char* kName = "UserAnswerCell";
  static constexpr const char* kReuseIdentifier = "AnswerCell";
  static constexpr CGFloat kTextLeft = 10;
  static constexpr CGFloat kTextTop = 10;
  static constexpr CGFloat kAnswerTextWidth = 267;
  static constexpr CGFloat kTextStartHeight = 17;
  static constexpr CGFloat kFontSize = 15;
  static constexpr int kQuestionLines = 2;
  static constexpr int kAnswerLines = 3;
  // The heights the interface file gives the note lines, the caption, the
  // picture frame and the date; the class height adds them.
  static constexpr CGFloat kNoteHeight = 14;
  static constexpr CGFloat kPictureSide = 64;
  static constexpr CGFloat kDateHeight = 12;

  explicit UserAnswerCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                          std::string reuseIdentifier = kReuseIdentifier);
  ~UserAnswerCell() override;
  static void registerNib();

  // Makes the two text views on the card.
  void awakeFromNib() override;
  // Keeps the answer and lays the row out; the row's frame takes the
  // laid-out height.
  void setCellStyle(const std::shared_ptr<UserAnswer>& answer);
  void onClickMoreButton(UIControl& sender);

  // The table's row height, computed without a row.
  static CGFloat getCellHeight(const UserAnswer& answer);

  const std::shared_ptr<UserAnswer>& userAnswer() const { return userAnswer_; }
  void setDelegate(const std::shared_ptr<UserAnswerCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets (qContent and aContent are made in awakeFromNib).
  std::shared_ptr<UIView> backgroundView;
  std::shared_ptr<KXRemixView> qContent, aContent;
  std::shared_ptr<UILabel> qPhotoTips, replyTips, aAudioTips, answer_date;
  std::shared_ptr<UIImageView> imageLine, imageViewAdopt, imageViewGoodAnswer;
  std::shared_ptr<UIView> answer_pic;
  std::shared_ptr<KXImageView> answer_pic_content;
  std::shared_ptr<UIButton> buttonMore;

  static void buildAnswerParts(const std::shared_ptr<UserAnswerCell>& cell);

 private:
  std::shared_ptr<UserAnswer> userAnswer_;
  std::weak_ptr<UserAnswerCellDelegate> delegate_;
};

}  // namespace kelvo
