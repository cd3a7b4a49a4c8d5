// One of the user's own questions in a list: the kind (grade and course, or
// photo search) with the last activity time and the triangle button, the
// text (up to three lines) and the picture thumbnail, then the state mark,
// the teacher label and the answer count. It lays itself out from the
// question and gives the table its row height by a class operation that
// agrees with the layout to the half point. From the interface file
// "UserQuestionCell"; held by its table, the delegate weakly. The
// collections row and another user's question list use it too. Main thread.
#pragma once

#include <cstdint>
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
class UserQuestion;
class UserQuestionCell;

class UserQuestionCellDelegate {
 public:
  virtual ~UserQuestionCellDelegate() = default;
  virtual void userQuestionCellDidClickTriangleWithQuestion(UserQuestionCell& cell,
                                                            const std::shared_ptr<UserQuestion>& question) = 0;
};

class UserQuestionCell : public KXCommonCell {
 public:
  static constexpr const char* kName = "UserQuestionCell";
  // UserQuestion::type as these lists read it.
  static constexpr std::int64_t kOrdinaryType = 1;
  static constexpr std::int64_t kTeacherType = 2;
  static constexpr std::int64_t kPhotoSearchType = 3;
  static constexpr const char* kReuseIdentifier = "QuestionCell";
  static constexpr CGFloat kTextLeft = 10;
  static constexpr CGFloat kTextLeftBesidePicture = 84;
  static constexpr CGFloat kTextTop = 40;
  static constexpr CGFloat kTextStartHeight = 17;
  static constexpr CGFloat kFontSize = 15;
  static constexpr int kMaxLines = 3;
  static constexpr CGFloat kPictureSide = 64;
  static constexpr CGFloat kHeaderHeight = 30;
  static constexpr CGFloat kFooterHeight = 45;
  static constexpr CGFloat kGap = 10;
  // The hairline under each card.
  static constexpr CGFloat kSeparator = 0.5;
  // A count from this on shows "...".
  static constexpr std::int64_t kCountShownBelow = 100;
  static constexpr const char* kPhotoSearchTitle = "拍照搜题";
  static constexpr const char* kAwaitText = "待采纳";
  static constexpr const char* kSolvedText = "已解决";
  static constexpr const char* kEvaluatedText = "已评价";
  // KXTipViewDecorator colour codes.
  static constexpr std::int64_t kGreen = 4;
  static constexpr std::int64_t kRed = 5;

  explicit UserQuestionCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                            std::string reuseIdentifier = kReuseIdentifier);
  ~UserQuestionCell() override;
  // Registers the interface file (and the collections row's, which shares
  // its parts). Part of the library's registration.
  static void registerNib();

  // Makes the question text view on the card.
  void awakeFromNib() override;
  // Keeps the question, resets the row and lays it out; the row's frame
  // takes the laid-out height. Null: the empty row.
  void setCellStyle(const std::shared_ptr<UserQuestion>& question);
  // Back to the empty state (texts empty, text view and picture at their
  // start places and hidden, picture cleared, answer badge shown).
  void resetData();
  CGFloat getHeaderViewHeight(const UserQuestion& question);
  CGFloat getContentViewHeight(const UserQuestion& question);
  // The footer placed at `currentHeight`.
  CGFloat getFooterViewHeight(const UserQuestion& question, CGFloat currentHeight);
  void setMarkState(const UserQuestion& question);
  // The triangle's action: the delegate hears of the row's question.
  void onClickTriangle(UIControl& sender);

  // The table's row height, computed without a row.
  static CGFloat getCellHeight(const UserQuestion& question);
  // The text's height in a throw-away view at the text-only place, and at
  // the place beside the picture; 0 for no text.
  static CGFloat getRemixLabelHeight(const std::optional<std::string>& text);
  static CGFloat getRemixLabelWithImageHeight(const std::optional<std::string>& text);
  // "+n" of the new answers when there are any, else "n" of the answers;
  // "..." for a shown count of 100 or more.
  static std::string answerCountText(const UserQuestion& question);

  const std::shared_ptr<UserQuestion>& question() const { return question_; }
  std::shared_ptr<UserQuestionCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UserQuestionCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets (remixQuestionContent is made in awakeFromNib).
  std::shared_ptr<UIView> backgroundView;
  std::shared_ptr<UILabel> subjectLabel, dateString;
  std::shared_ptr<KXRemixView> remixQuestionContent;
  std::shared_ptr<UIView> questionPic;
  std::shared_ptr<KXImageView> questionPicContent;
  std::shared_ptr<UIView> answerNumView;
  std::shared_ptr<UILabel> answerAmt, vipTipsLabel;
  std::shared_ptr<UIImageView> imageViewAdopt, imageViewAwait;
  std::shared_ptr<UILabel> labelAdopt, labelAwait;
  std::shared_ptr<UIView> viewFooter;
  std::shared_ptr<UIButton> buttonMore;

  // The interface file's parts, on a new row of this class or a subclass
  // (before awakeFromNib).
  static void buildQuestionParts(const std::shared_ptr<UserQuestionCell>& cell);

 private:
  std::shared_ptr<UserQuestion> question_;
  std::weak_ptr<UserQuestionCellDelegate> delegate_;
};

}  // namespace kelvo
