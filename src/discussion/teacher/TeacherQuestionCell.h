// Row 0 of the teacher answer screen: the teacher question's grade and
// course, asking time, text with inline pictures and one picture. Its height
// comes from getHeightWithQuestion:, on the same layout constants. Made from
// its interface file "TeacherQuestionCell"; held by its table. Main thread.
#pragma once

#include <memory>
#include <string>

#include "kit/text/KXRemixViewDelegate.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class FormulaTouchDelegate;
class KXImageView;
class KXRemixView;
class TeacherCellDelegate;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UserQuestion;

class TeacherQuestionCell : public UITableViewCell, public KXRemixViewDelegate {
 public:
  static constexpr const char* kNibName = "TeacherQuestionCell";
  static constexpr const char* kReuseIdentifier = "TeacherQuestionCellIdentifier";
  // Posted for a question with a picture, user info "ShowQuestionId".
  static constexpr const char* kSetImageShowNotification = "SetImageShow";
  static constexpr const char* kShowQuestionIdKey = "ShowQuestionId";
  static constexpr CGFloat kTextTop = 40;
  static constexpr CGFloat kPictureHeight = 64;
  static constexpr CGFloat kPictureSpace = 69;  // the picture and the gap above it
  static constexpr CGFloat kBottomSpace = 12;
  static constexpr CGFloat kFontSize = 13;
  static void registerNib();

  explicit TeacherQuestionCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                               std::string reuseIdentifier = kReuseIdentifier);
  ~TeacherQuestionCell() override;

  // Nothing for a null question or one without content.
  void setTeacherQuestion(const std::shared_ptr<UserQuestion>& question);
  // 0 for a null question or one without content; else text height + 40,
  // + 69 with a picture, + 12.
  static CGFloat getHeightWithQuestion(const std::shared_ptr<UserQuestion>& question);

  void setTeacherCellDelegate(const std::shared_ptr<TeacherCellDelegate>& d) { teacherCellDelegate_ = d; }
  void setFormulaDelegate(const std::shared_ptr<FormulaTouchDelegate>& d) { formulaDelegate_ = d; }

  void onImageTapGesture(UIGestureRecognizer& gesture);
  void remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) override;

  // Outlets, and the text view made when the cell wakes.
  std::shared_ptr<UILabel> labelGradeCourse;
  std::shared_ptr<UILabel> labelSubmitTime;
  std::shared_ptr<UIView> viewImageContent;
  std::shared_ptr<KXImageView> imageViewContent;
  std::shared_ptr<UIImageView> imageViewBottom;
  std::shared_ptr<KXRemixView> remixViewContent;

 private:
  friend struct TeacherCellBuilder;
  void awake();

  std::weak_ptr<TeacherCellDelegate> teacherCellDelegate_;
  std::weak_ptr<FormulaTouchDelegate> formulaDelegate_;
};

}  // namespace kelvo
