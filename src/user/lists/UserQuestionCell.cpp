/*
 * Builds the question row's views in code, fills them from a UserQuestion, and computes the same
 * row height without needing a row. setCellStyle resets the row, then runs the header, content and
 * footer steps in that order, each placing its views below the previous ones, and finally sizes
 * the row and its card. getCellHeight repeats that arithmetic through rowHeight and
 * contentHeightBesidePicture. It measures text in one shared off-screen view set up like the row's
 * text view, so the table's height and the laid-out height stay equal. The registered builder
 * makes the parts, then calls awakeFromNib to add the text view.
 */
#include "user/lists/UserQuestionCell.h"

#include <algorithm>

#include "foundation/style/ColorStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXTipViewDecorator.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The type handed to getShortURLStringWithType for the thumbnail's address.
constexpr int kQuestionThumbnailSize = 2;
// The card sits 5 points in from the row's sides and top.
constexpr CGFloat kQuestionCardInset = 5;

// Widths come from the main screen's width, the same width buildQuestionRow gives the row.
CGFloat questionRowScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Text alone starts 10 in from the card and is 30 narrower than the screen. On a 375-wide screen
// it is 345 wide and ends at 355, 10 short of the 365-wide card's right edge.
CGRect textStartFrame() {
  return CGRectMake(UserQuestionCell::kTextLeft, UserQuestionCell::kTextTop, questionRowScreenWidth() - 30,
                    UserQuestionCell::kTextStartHeight);
}

// Beside the picture, text starts at 84 (10 + 64 of picture + 10) and is 104 narrower. On 375 it
// is 271 wide and ends at 355, the same right edge as textStartFrame.
CGRect textBesidePictureFrame() {
  return CGRectMake(UserQuestionCell::kTextLeftBesidePicture, UserQuestionCell::kTextTop, questionRowScreenWidth() - 104,
                    UserQuestionCell::kTextStartHeight);
}

// Missing text reads as the empty string, so missing and empty text are handled alike in every
// check below.
const std::string& textOf(const std::optional<std::string>& text) {
  static const std::string empty;
  return text ? *text : empty;
}

// The question's text and picture address, read in place: the table asks
// every row's height, and copying each text costs a share of measuring it.
const std::optional<std::string>& questionText(const UserQuestion& question) {
  // A static empty optional, so the returned reference stays valid when the question has no
  // content.
  static const std::optional<std::string> none;
  return question.content ? question.content->text : none;
}

const std::optional<std::string>& questionPhoto(const UserQuestion& question) {
  static const std::optional<std::string> none;
  return question.content ? question.content->photoURL : none;
}

// The same settings as the row's text view, so that the class height and
// the laid-out height agree. One measuring view, put back to the frame for
// every question: a table sizes every row before it shows any, and making a
// view for each costs more than the measuring. It does not resize itself:
// the row's view takes the height measured at its frame's width, which is
// what this answers, measured once. Emptied after a text with pictures, so
// that none of them goes on loading. Kept to the process's end, never
// destroyed: its destructor would ask for the picture service, which may be
// gone by then. Main thread only, as every caller.
CGFloat measureText(const std::optional<std::string>& text, CGRect frame) {
  // No text, or empty text, measures 0 without touching the shared view.
  if (textOf(text).empty()) return 0;
  // Built on the first call that has text, with the font size and line limit the row's own text
  // view gets.
  static const std::shared_ptr<KXRemixView>& view = *new std::shared_ptr<KXRemixView>([] {
    auto made = KXRemixView::create(textStartFrame());
    made->setFont(UIFont::systemFontOfSize(UserQuestionCell::kFontSize));
    made->setMaxLineNumber(UserQuestionCell::kMaxLines);
    return made;
  }());
  // The frame is set before the text, so the width measured is the caller's, not the one left by
  // the previous question.
  view->setFrame(frame);
  view->setText(text);
  const CGFloat height = view->calTextHeight();
  if (!view->images().empty()) view->setText(std::nullopt);
  return height;
}

// Content beside the picture is never shorter than the picture. Text of 40 gives 64 + 10 = 74;
// text of 80 gives 80 + 10 = 90.
CGFloat contentHeightBesidePicture(CGFloat textHeight) {
  return textHeight < UserQuestionCell::kPictureSide ? UserQuestionCell::kPictureSide + UserQuestionCell::kGap
                                                     : textHeight + UserQuestionCell::kGap;
}

// Header 30, then the content, gap 10, footer 45, gap 10 and the 0.5 hairline: 95.5 plus the
// content. Text-only content of 46 (36 of text plus the gap) gives 141.5.
CGFloat rowHeight(CGFloat contentHeight) {
  return UserQuestionCell::kHeaderHeight + contentHeight + UserQuestionCell::kGap + UserQuestionCell::kFooterHeight +
         UserQuestionCell::kGap + UserQuestionCell::kSeparator;
}

// Labels get a clear background so the white card shows behind them. Each is already added to
// `parent` when it is returned.
std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize,
                                  UIColor colour) {
  auto label = UILabel::create(frame);
  label->setBackgroundColor(UIColor::clearColor());
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(colour);
  parent->addSubview(label);
  return label;
}

// The builder registered under kName; its owner argument is unused. The row is made 170 tall at
// screen width, given its parts, then awakened, in that order, because awakeFromNib adds the text
// view to the card that buildQuestionParts sets as backgroundView.
NibObjects buildQuestionRow(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<UserQuestionCell>(CGRectMake(0, 0, questionRowScreenWidth(), 170));
  UserQuestionCell::buildQuestionParts(cell);
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

UserQuestionCell::UserQuestionCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXCommonCell(style, std::move(reuseIdentifier)) {}

UserQuestionCell::~UserQuestionCell() = default;

// Ties kName to buildQuestionRow and names onClickTriangle as the "onClickTriangle:" action.
void UserQuestionCell::registerNib() {
  UINib::registerBuilder(kName, buildQuestionRow);
  nameScreenActions("UserQuestionCell", screenAction("onClickTriangle:", &UserQuestionCell::onClickTriangle));
}

// The interface file's parts: the card with the header (kind, time,
// triangle), the picture frame, and the footer (marks, teacher label,
// answer badge).
void UserQuestionCell::buildQuestionParts(const std::shared_ptr<UserQuestionCell>& cell) {
  const CGFloat w = questionRowScreenWidth();
  const CGFloat cardWidth = w - 2 * kQuestionCardInset;
  cell->setBackgroundColor(UIColor::clearColor());
  auto content = cell->contentView();
  // The card is inset 5 on each side and from the top, and starts 170 - 10 - 0.5 = 159.5 tall.
  // setCellStyle resets its height for each question.
  auto card = UIView::create(CGRectMake(kQuestionCardInset, kQuestionCardInset, cardWidth, 170 - 2 * kQuestionCardInset - kSeparator));
  card->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  card->setBackgroundColor(UIColor::whiteColor());
  content->addSubview(card);
  // The card is also backgroundView: the parent awakeFromNib adds the text view to, and the view
  // setCellStyle resizes.
  cell->backgroundView = card;
  cell->imageViewBackground = UIImageView::create(card->bounds());
  cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  card->addSubview(cell->imageViewBackground);

  cell->subjectLabel = addLabel(card, CGRectMake(10, 8, 150, 17), 13, UIColor::colorWithRed(0.24, 0.55, 0.8, 1));
  // The date ends at cardWidth - 40, exactly where the triangle button begins.
  cell->dateString = addLabel(card, CGRectMake(cardWidth - 170, 8, 130, 17), 12, UIColor::grayColor());
  cell->dateString->setTextAlignment(NSTextAlignment::Right);
  cell->buttonMore = UIButton::create(CGRectMake(cardWidth - 40, 0, 40, kHeaderHeight));
  cell->buttonMore->setTitle(std::string("▼"), UIControlStateNormal);
  cell->buttonMore->setTitleColor(ColorStyle::readableGrayColor(), UIControlStateNormal);
  cell->buttonMore->setExclusiveTouch(true);
  card->addSubview(cell->buttonMore);

  // The frame clips its contents, so the image view inside cannot draw past the 64 by 64 square.
  cell->questionPic = UIView::create(CGRectMake(kTextLeft, kTextTop, kPictureSide, kPictureSide));
  cell->questionPic->setClipsToBounds(true);
  card->addSubview(cell->questionPic);
  // Interaction is on so that a tap recognizer added to the image view can fire.
  cell->questionPicContent = KXImageView::create(CGRectMake(0, 0, kPictureSide, kPictureSide));
  cell->questionPicContent->setUserInteractionEnabled(true);
  cell->questionPicContent->setExclusiveTouch(true);
  cell->questionPic->addSubview(cell->questionPicContent);

  // The footer's y of 100 is only a start value; getFooterViewHeight moves it below the content
  // for each question.
  cell->viewFooter = UIView::create(CGRectMake(0, 100, cardWidth, kFooterHeight));
  card->addSubview(cell->viewFooter);
  auto line = UIView::create(CGRectMake(10, 0, cardWidth - 20, 0.5));
  line->setBackgroundColor(UIColor::colorWithWhite(0.88, 1));
  cell->viewFooter->addSubview(line);
  // The adopt and await marks share one place; setMarkState shows at most one of them.
  cell->imageViewAdopt = UIImageView::create(CGRectMake(10, 13, 50, 19));
  cell->labelAdopt = addLabel(cell->viewFooter, CGRectMake(14, 15, 42, 15), 12, UIColor::whiteColor());
  // Each badge image goes under its label, so the label's text draws over the badge.
  cell->viewFooter->insertSubviewBelow(cell->imageViewAdopt, cell->labelAdopt);
  cell->imageViewAwait = UIImageView::create(CGRectMake(10, 13, 50, 19));
  cell->labelAwait = addLabel(cell->viewFooter, CGRectMake(14, 15, 42, 15), 12, UIColor::whiteColor());
  cell->viewFooter->insertSubviewBelow(cell->imageViewAwait, cell->labelAwait);
  // The teacher label starts where the marks start; setMarkState moves it to the right of a shown
  // mark.
  cell->vipTipsLabel = addLabel(cell->viewFooter, CGRectMake(10, 13, 60, 19), 12, UIColor::colorWithRed(0.75, 0.42, 0, 1));
  cell->vipTipsLabel->setText(std::string("老师解答"));
  cell->answerNumView = UIView::create(CGRectMake(cardWidth - 60, 11, 50, 23));
  cell->viewFooter->addSubview(cell->answerNumView);
  auto badge = UIImageView::create(cell->answerNumView->bounds());
  badge->setImage(UIImage::imageNamed("image_answer_num_bg"));
  cell->answerNumView->addSubview(badge);
  cell->answerAmt = addLabel(cell->answerNumView, cell->answerNumView->bounds(), 13, UIColor::grayColor());
  cell->answerAmt->setTextAlignment(NSTextAlignment::Center);
  cell->setExclusiveTouch(true);
  // A touch-up on the triangle runs onClickTriangle on this row.
  addScreenAction(*cell->buttonMore, cell, &UserQuestionCell::onClickTriangle, UIControlEventTouchUpInside);
}

void UserQuestionCell::awakeFromNib() {
  KXCommonCell::awakeFromNib();
  // Because the text view is added to backgroundView, buildQuestionParts must have set
  // backgroundView before this runs.
  remixQuestionContent = KXRemixView::create(textStartFrame());
  remixQuestionContent->setFont(UIFont::systemFontOfSize(kFontSize));
  remixQuestionContent->setTextColor(UIColor::colorWithWhite(22.0 / 255.0, 1));
  remixQuestionContent->setAlpha(1);
  remixQuestionContent->setBackgroundColor(UIColor::clearColor());
  backgroundView->addSubview(remixQuestionContent);
}

// A reused row may still hold another question's texts, frames, picture and badge state. Each is
// put back here before the new question is laid out.
void UserQuestionCell::resetData() {
  subjectLabel->setText(std::string());
  dateString->setText(std::string());
  remixQuestionContent->setFrame(textStartFrame());
  remixQuestionContent->setText(std::nullopt);
  remixQuestionContent->setHidden(true);
  answerNumView->setHidden(false);
  questionPic->setFrame(CGRectMake(kTextLeft, kTextTop, kPictureSide, kPictureSide));
  questionPic->setHidden(true);
  questionPicContent->setImage(nullptr);
}

void UserQuestionCell::setCellStyle(const std::shared_ptr<UserQuestion>& question) {
  question_ = question;
  // The reset runs before the null check, so a null question leaves an empty row rather than the
  // previous question's contents.
  resetData();
  if (!question_) return;
  const CGFloat header = getHeaderViewHeight(*question_);
  const CGFloat content = getContentViewHeight(*question_);
  // The footer goes at header + content + gap; for 46 of content that is 30 + 46 + 10 = 86.
  getFooterViewHeight(*question_, header + content + kGap);
  // The row takes rowHeight of the same content height getCellHeight computes, for example 141.5
  // for 46 of content.
  CGRect r = frame();
  r.size.height = rowHeight(content);
  setFrame(r);
  CGRect card = backgroundView->frame();
  // The card ends exactly at the footer's bottom. For a 141.5-tall row it is 141.5 - 10 - 0.5 =
  // 131 tall, and the footer ends at 86 + 45 = 131 inside it.
  card.size.height = r.size.height - 2 * kQuestionCardInset - kSeparator;
  backgroundView->setFrame(card);
}

CGFloat UserQuestionCell::getHeaderViewHeight(const UserQuestion& question) {
  // A photo search shows its fixed title. Any other type shows the grade name and course name
  // joined with no space between them, or nothing when there is no subject.
  if (question.type == UserQuestionCell::kPhotoSearchType) {
    subjectLabel->setText(std::string(kPhotoSearchTitle));
  } else {
    const auto& subject = question.subject;
    subjectLabel->setText(subject ? subject->gradeName + subject->courseName : std::string());
  }
  dateString->setText(textOf(question.latelyTime));
  setMarkState(question);
  return kHeaderHeight;
}

// Text alone gives its height + 10; a picture alone gives 74; both give contentHeightBesidePicture
// of the text height; neither gives 0. getCellHeight adds up these same values for the same
// question.
CGFloat UserQuestionCell::getContentViewHeight(const UserQuestion& question) {
  const auto text = questionText(question);
  const auto photo = questionPhoto(question);
  const bool hasText = !textOf(text).empty();
  const bool hasPhoto = !textOf(photo).empty();
  if (hasPhoto) {
    questionPic->setHidden(false);
    // The thumbnail loads from the short address getShortURLStringWithType makes; when it makes
    // none, the full photo address is used instead.
    questionPicContent->loadImageFromURL(StringStyle::getShortURLStringWithType(*photo, kQuestionThumbnailSize).value_or(*photo));
  }
  if (!hasText) return hasPhoto ? kPictureSide + kGap : 0;
  remixQuestionContent->setHidden(false);
  // With a picture, text moves right of it, to the frame getRemixLabelWithImageHeight measures at.
  remixQuestionContent->setFrame(hasPhoto ? textBesidePictureFrame() : textStartFrame());
  // With auto-resize on, setText sets the frame's height, which is read back below as the text's
  // height. The line limit is set again on every layout.
  remixQuestionContent->setIsAutoResize(true);
  remixQuestionContent->setMaxLineNumber(kMaxLines);
  remixQuestionContent->setText(text);
  const CGFloat height = remixQuestionContent->frame().size.height;
  return hasPhoto ? contentHeightBesidePicture(height) : height + kGap;
}

CGFloat UserQuestionCell::getFooterViewHeight(const UserQuestion& question, CGFloat currentHeight) {
  CGRect r = viewFooter->frame();
  r.origin.y = currentHeight;
  r.size.height = kFooterHeight;
  viewFooter->setFrame(r);
  // Photo searches hide the answer count; resetData shows it again for the next question.
  answerNumView->setHidden(question.type == UserQuestionCell::kPhotoSearchType);
  vipTipsLabel->setHidden(question.type != UserQuestionCell::kTeacherType);
  answerAmt->setText(answerCountText(question));
  return kFooterHeight;
}

std::string UserQuestionCell::answerCountText(const UserQuestion& question) {
  // New answers take priority: newAnswerCnt 3 shows "+3". With newAnswerCnt 0 and answerCnt 7 it
  // shows "7".
  const bool showsNew = question.newAnswerCnt >= 1;
  const std::int64_t count = showsNew ? question.newAnswerCnt : question.answerCnt;
  // The limit applies to whichever count is shown, and "..." drops the plus, so 150 new answers
  // also show "...".
  if (count >= kCountShownBelow) return "...";
  return (showsNew ? "+" : "") + std::to_string(count);
}

void UserQuestionCell::setMarkState(const UserQuestion& question) {
  // If any of the four mark views is missing, nothing is marked and the teacher label stays where
  // it is.
  if (!imageViewAdopt || !labelAdopt || !imageViewAwait || !labelAwait) return;
  // All four start hidden; each branch below shows at most one badge with its label.
  imageViewAdopt->setHidden(true);
  labelAdopt->setHidden(true);
  imageViewAwait->setHidden(true);
  labelAwait->setHidden(true);
  auto green = [this](const char* text) {
    KXTipViewDecorator::setLeftTip(text, kGreen, *labelAdopt, *imageViewAdopt);
    imageViewAdopt->setHidden(false);
    labelAdopt->setHidden(false);
  };
  auto red = [this](const char* text) {
    KXTipViewDecorator::setLeftTip(text, kRed, *labelAwait, *imageViewAwait);
    imageViewAwait->setHidden(false);
    labelAwait->setHidden(false);
  };
  CGRect vip = vipTipsLabel->frame();
  // With answers: teacher questions are marked by appraisedType (0 awaiting, 1 solved, any other
  // value evaluated). Other types are solved once an answer is adopted, and awaiting otherwise.
  if (question.answerCnt >= 1) {
    if (question.type == UserQuestionCell::kTeacherType) {
      if (question.appraisedType == 0) {
        red(kAwaitText);
      } else if (question.appraisedType == 1) {
        green(kSolvedText);
      } else {
        green(kEvaluatedText);
      }
    } else if (question.adoptCnt >= 1) {
      green(kSolvedText);
    } else {
      red(kAwaitText);
    }
    // With answers, the teacher label goes 5 points right of whichever badge ends further right.
    // At their built frames (x 10, 50 wide) that is 65.
    vip.origin.x = std::max(CGRectGetMaxX(imageViewAdopt->frame()), CGRectGetMaxX(imageViewAwait->frame())) + 5;
  } else {
    // Without answers, only photo searches are marked solved, and the teacher label goes back to
    // the badges' x.
    if (question.type == UserQuestionCell::kPhotoSearchType) green(kSolvedText);
    vip.origin.x = imageViewAwait->frame().origin.x;
  }
  vipTipsLabel->setFrame(vip);
}

void UserQuestionCell::onClickTriangle(UIControl&) {
  // The delegate is held weakly, so a tap after it is gone does nothing. An empty row passes a
  // null question.
  if (auto d = delegate_.lock()) d->userQuestionCellDidClickTriangleWithQuestion(*this, question_);
}

CGFloat UserQuestionCell::getRemixLabelHeight(const std::optional<std::string>& text) {
  return measureText(text, textStartFrame());
}

CGFloat UserQuestionCell::getRemixLabelWithImageHeight(const std::optional<std::string>& text) {
  return measureText(text, textBesidePictureFrame());
}

// Repeats getContentViewHeight without a row. A picture alone gives 74 of content and 169.5 in
// all; text of 36 alone gives 46 of content and 141.5 in all.
CGFloat UserQuestionCell::getCellHeight(const UserQuestion& question) {
  const auto& text = questionText(question);
  const bool hasText = !textOf(text).empty();
  const bool hasPhoto = !textOf(questionPhoto(question)).empty();
  if (hasPhoto) {
    return rowHeight(contentHeightBesidePicture(hasText ? getRemixLabelWithImageHeight(text) : 0));
  }
  return rowHeight(hasText ? getRemixLabelHeight(text) + kGap : 0);
}

}  // namespace kelvo
