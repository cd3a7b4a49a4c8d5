#include "discussion/teacher/TeacherQuestionCell.h"

#include <utility>

#include "discussion/teacher/TeacherCellDelegate.h"
#include "discussion/teacher/TeacherCellLayout.h"
#include "foundation/style/LabelRefresh.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixImage.h"
#include "kit/text/KXRemixView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

// The interface file "TeacherQuestionCell": the grade line, the time, the
// picture container with its picture and the closing strip.
struct TeacherCellBuilder {
  static NibObjects buildQuestionCell(const std::shared_ptr<KVCObject>&) {
    const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
    auto cell = UIView::make<TeacherQuestionCell>(CGRectMake(0, 0, w, 52));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(UIColor::whiteColor());
    cell->labelGradeCourse = UILabel::create(CGRectMake(15, 12, w / 2, 16));
    cell->contentView()->addSubview(cell->labelGradeCourse);
    cell->labelSubmitTime = UILabel::create(CGRectMake(w / 2, 12, w / 2 - 15, 16));
    cell->labelSubmitTime->setTextAlignment(NSTextAlignment::Right);
    cell->labelSubmitTime->setFont(UIFont::systemFontOfSize(11));
    cell->labelSubmitTime->setTextColor(UIColor::colorWithWhite(0.45, 1));
    cell->contentView()->addSubview(cell->labelSubmitTime);
    cell->viewImageContent = UIView::create(CGRectMake(15, 45, 86, TeacherQuestionCell::kPictureHeight));
    cell->viewImageContent->setClipsToBounds(true);
    cell->imageViewContent = KXImageView::create(CGRectMake(0, 0, 86, TeacherQuestionCell::kPictureHeight));
    cell->imageViewContent->setUserInteractionEnabled(true);
    cell->viewImageContent->addSubview(cell->imageViewContent);
    cell->contentView()->addSubview(cell->viewImageContent);
    cell->imageViewBottom = UIImageView::create(CGRectMake(0, 48, w, 4));
    cell->imageViewBottom->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
    cell->contentView()->addSubview(cell->imageViewBottom);
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, cell, &TeacherQuestionCell::onImageTapGesture);
    cell->imageViewContent->addGestureRecognizer(tap);
    cell->awake();
    return {cell};
  }
};

void TeacherQuestionCell::registerNib() {
  UINib::registerBuilder(kNibName, &TeacherCellBuilder::buildQuestionCell);
  nameScreenActions("TeacherQuestionCell", screenAction("onImageTapGesture:", &TeacherQuestionCell::onImageTapGesture));
}

TeacherQuestionCell::TeacherQuestionCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

TeacherQuestionCell::~TeacherQuestionCell() = default;

void TeacherQuestionCell::awake() {
  remixViewContent = TeacherCellLayout::makeTextView(
      kTextTop, std::static_pointer_cast<KXRemixViewDelegate>(sharedFromThisAs<TeacherQuestionCell>()));
  contentView()->addSubview(remixViewContent);
}

CGFloat TeacherQuestionCell::getHeightWithQuestion(const std::shared_ptr<UserQuestion>& question) {
  if (!question || !question->content) return 0;
  const auto& content = *question->content;
  CGFloat height = TeacherCellLayout::textHeight(content.text, kTextTop) + kTextTop;
  if (TeacherCellLayout::hasPicture(content)) height += kPictureSpace;
  return height + kBottomSpace;
}

void TeacherQuestionCell::setTeacherQuestion(const std::shared_ptr<UserQuestion>& question) {
  if (!question || !question->content) return;
  const std::string grade = question->subject ? question->subject->gradeName : std::string();
  const std::string course = question->subject ? question->subject->courseName : std::string();
  LabelRefresh::setGradeLabel(*labelGradeCourse, grade + " " + course);
  LabelRefresh::setDateLabelWithString(*labelSubmitTime, question->latelyTime.value_or(""));
  const auto& content = *question->content;
  if (TeacherCellLayout::hasPicture(content)) {
    // The question list shows this question's picture in its row too.
    NotificationCenter::defaultCenter()->post(kSetImageShowNotification, nullptr,
                                              Value{{kShowQuestionIdKey, question->questionId.value_or("")}});
  }
  TeacherCellLayout::placeTextAndPicture(content, kTextTop, *remixViewContent, *viewImageContent, *imageViewContent);
  CGRect bottom = imageViewBottom->frame();
  bottom.origin.y = getHeightWithQuestion(question) - bottom.size.height;
  imageViewBottom->setFrame(bottom);
}

void TeacherQuestionCell::onImageTapGesture(UIGestureRecognizer& gesture) {
  auto view = std::dynamic_pointer_cast<KXImageView>(gesture.view());
  if (!view) return;
  if (auto d = teacherCellDelegate_.lock()) d->teacherCell(*this, view);
}

void TeacherQuestionCell::remixViewDidTaped(KXRemixView&, const std::shared_ptr<KXRemixImage>& image) {
  if (auto d = formulaDelegate_.lock()) d->showContentFormula(image ? image->image : nullptr);
}

}  // namespace kelvo
