/*
 * Lays out one answer row and computes its height without a row. A builder makes the card and its
 * fixed parts, then calls awakeFromNib, which adds the two text views to that card, so
 * buildAnswerParts must run first. setCellStyle walks the parts top to bottom with a running y,
 * hiding the absent ones and moving the present ones. It then gives the row and the card the final
 * height. getCellHeight adds the same steps from the named heights plus measured text. The two
 * must be changed together or rows clip or gap.
 */
#include "user/lists/UserAnswerCell.h"

#include "capture/model/AudioSource.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/StringStyle.h"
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
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Passed as the type to StringStyle::getShortURLStringWithType when the answer picture's URL is
// shortened.
constexpr int kAnswerThumbnailSize = 2;
// The card sits 4 points in from each side and 5 from the top. The card width and the card height
// in setCellStyle subtract twice these.
constexpr CGFloat kCardInsetX = 4;
constexpr CGFloat kCardInsetY = 5;
// Right of the question text: the more button.
constexpr CGFloat kQuestionTextRightMargin = 45;

// Read on every call, so widths follow the main screen's current bounds.
CGFloat answerRowScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat answerCardWidth() { return answerRowScreenWidth() - 2 * kCardInsetX; }

// Both absent and empty text count as no text.
bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Returns null if the answer has no question or the question has no content, so callers test one
// pointer.
const UserTalking* questionTalking(const UserAnswer& answer) {
  return answer.question && answer.question->content ? answer.question->content.get() : nullptr;
}

// Voice counts only when the audio object exists and is not empty.
bool hasVoice(const UserTalking* talking) { return talking && talking->audio && !talking->audio->empty(); }

// The shared look of both text views; the frame starts at the text origin with a one-line height
// that auto-resize grows later.
std::shared_ptr<KXRemixView> makeTextView(CGFloat width) {
  auto view = KXRemixView::create(CGRectMake(UserAnswerCell::kTextLeft, UserAnswerCell::kTextTop, width,
                                             UserAnswerCell::kTextStartHeight));
  view->setFont(UIFont::systemFontOfSize(UserAnswerCell::kFontSize));
  view->setTextColor(UIColor::colorWithWhite(22.0 / 255.0, 1));
  view->setAlpha(1);
  view->setBackgroundColor(UIColor::clearColor());
  return view;
}

// Lays the text out in a throwaway view of the answer width, with the line cap set before the
// text, and returns its height as float. This is why the header calls the class height single
// precision.
float measure(const std::optional<std::string>& text, int lines) {
  auto view = makeTextView(UserAnswerCell::kAnswerTextWidth);
  view->setMaxLineNumber(lines);
  view->setText(text);
  return static_cast<float>(view->calTextHeight());
}

// Every note uses 12-point text on a clear background; the caller owns the returned label, which
// is already a subview of parent.
std::shared_ptr<UILabel> addNote(const std::shared_ptr<UIView>& parent, CGRect frame, const char* text,
                                 UIColor colour) {
  auto label = UILabel::create(frame);
  label->setBackgroundColor(UIColor::clearColor());
  label->setFont(UIFont::systemFontOfSize(12));
  label->setTextColor(colour);
  label->setText(std::string(text));
  parent->addSubview(label);
  return label;
}

// Changes only the origin's y; x and size stay.
void moveTo(UIView& view, CGFloat y) {
  CGRect r = view.frame();
  r.origin.y = y;
  view.setFrame(r);
}

// The owner is ignored. awakeFromNib is called here by hand because this builder, not a loaded
// file, makes the cell.
NibObjects buildAnswerRow(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<UserAnswerCell>(CGRectMake(0, 0, answerRowScreenWidth(), 200));
  UserAnswerCell::buildAnswerParts(cell);
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

UserAnswerCell::UserAnswerCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXCommonCell(style, std::move(reuseIdentifier)) {}

UserAnswerCell::~UserAnswerCell() = default;

void UserAnswerCell::registerNib() {
  UINib::registerBuilder(kName, buildAnswerRow);
  // Registers the more-button handler under the selector-style name so actions named in this form
  // can reach it.
  nameScreenActions("UserAnswerCell", screenAction("onClickMoreButton:", &UserAnswerCell::onClickMoreButton));
}

// The interface file: the card, the picture note, the divider with the
// marks, the caption, the answer picture, the voice note, the date and the
// more button; the element heights are the ones the class height adds.
void UserAnswerCell::buildAnswerParts(const std::shared_ptr<UserAnswerCell>& cell) {
  // The y values and heights below are only starting places; setCellStyle moves each part and
  // resizes the card.
  const CGFloat w = answerCardWidth();
  cell->setBackgroundColor(UIColor::clearColor());
  auto card = UIView::create(CGRectMake(kCardInsetX, kCardInsetY, w, 190));
  card->setBackgroundColor(UIColor::whiteColor());
  cell->contentView()->addSubview(card);
  // The card doubles as backgroundView, which awakeFromNib and setCellStyle rely on to hold the
  // text views and take the height.
  cell->backgroundView = card;
  cell->imageViewBackground = UIImageView::create(card->bounds());
  cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  card->addSubview(cell->imageViewBackground);
  const UIColor grey = UIColor::grayColor();
  cell->qPhotoTips = addNote(card, CGRectMake(kTextLeft, 10, 150, kNoteHeight), "[问题含有图片]", grey);
  cell->imageLine = UIImageView::create(CGRectMake(kTextLeft, 40, w - 20, 0.5));
  cell->imageLine->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
  card->addSubview(cell->imageLine);
  // The adopted mark is placed 52 points from the card's right edge. The good-answer mark sits 48
  // points further left, and both start on the divider at y 40.
  cell->imageViewAdopt = UIImageView::create(CGRectMake(w - 52, 40, 42, 18));
  cell->imageViewAdopt->setImage(UIImage::imageNamed("image_tip_green"));
  card->addSubview(cell->imageViewAdopt);
  // The label is a subview of the mark's image, so it moves with it.
  auto adoptText = addNote(cell->imageViewAdopt, CGRectMake(4, 2, 36, kNoteHeight), "已采纳", UIColor::whiteColor());
  adoptText->setTextAlignment(NSTextAlignment::Center);
  cell->imageViewGoodAnswer = UIImageView::create(CGRectMake(w - 100, 40, 42, 18));
  card->addSubview(cell->imageViewGoodAnswer);
  cell->replyTips =
      addNote(card, CGRectMake(kTextLeft, 50, 150, kNoteHeight), "我的回答：", ColorStyle::readableGreenColor());
  cell->answer_pic = UIView::create(CGRectMake(kTextLeft, 80, kPictureSide, kPictureSide));
  cell->answer_pic->setClipsToBounds(true);
  card->addSubview(cell->answer_pic);
  cell->answer_pic_content = KXImageView::create(CGRectMake(0, 0, kPictureSide, kPictureSide));
  cell->answer_pic_content->setClipsToBounds(true);
  cell->answer_pic_content->setUserInteractionEnabled(true);
  cell->answer_pic_content->setExclusiveTouch(true);
  cell->answer_pic->addSubview(cell->answer_pic_content);
  cell->aAudioTips = addNote(card, CGRectMake(kTextLeft, 150, 150, kNoteHeight), "[回答含有语音]", grey);
  // The date starts empty; setCellStyle fills it from latelyTime.
  cell->answer_date = addNote(card, CGRectMake(kTextLeft, 170, 200, kDateHeight), "", grey);
  cell->answer_date->setFont(UIFont::systemFontOfSize(11));
  // A 40 by 36 button at the card's top right, which is why the question text loses
  // kQuestionTextRightMargin of width.
  cell->buttonMore = UIButton::create(CGRectMake(w - 40, 0, 40, 36));
  cell->buttonMore->setTitle(std::string("▼"), UIControlStateNormal);
  cell->buttonMore->setTitleColor(ColorStyle::readableGrayColor(), UIControlStateNormal);
  card->addSubview(cell->buttonMore);
  addScreenAction(*cell->buttonMore, cell, &UserAnswerCell::onClickMoreButton, UIControlEventTouchUpInside);
  cell->setExclusiveTouch(true);
}

void UserAnswerCell::awakeFromNib() {
  KXCommonCell::awakeFromNib();
  // The question view is narrower than the answer view by the margin left for the more button.
  qContent = makeTextView(answerCardWidth() - kQuestionTextRightMargin);
  // Requires backgroundView to be set already, which buildAnswerParts does.
  backgroundView->addSubview(qContent);
  aContent = makeTextView(kAnswerTextWidth);
  backgroundView->addSubview(aContent);
}

void UserAnswerCell::setCellStyle(const std::shared_ptr<UserAnswer>& answer) {
  // Kept for userAnswer(), which the list hands to the answer menu.
  userAnswer_ = answer;
  const UserTalking* question = answer ? questionTalking(*answer) : nullptr;
  const UserTalking* reply = answer && answer->content ? answer->content.get() : nullptr;
  // Running top of the next part, in card coordinates. With no question text the divider starts at
  // 10, as in getCellHeight.
  CGFloat y = 10;
  // 1. The question's text.
  if (question && nonEmpty(question->text)) {
    qContent->setHidden(false);
    qContent->setIsAutoResize(true);
    qContent->setMaxLineNumber(kQuestionLines);
    qContent->setText(question->text);
    // The auto-resized view's height replaces y rather than adding to it. The view starts at
    // kTextTop 10, so +20 leaves 10 below the text.
    y = qContent->frame().size.height + 20;
  } else {
    qContent->setHidden(true);
    // Cleared so a reused row does not keep the previous answer's text.
    qContent->setText(std::nullopt);
  }
  // 2. The note that the question has a picture.
  if (question && nonEmpty(question->photoURL)) {
    qPhotoTips->setHidden(false);
    moveTo(*qPhotoTips, y);
    // 14 for the note plus 5, the 19 that getCellHeight adds.
    y += qPhotoTips->frame().size.height + 5;
  } else {
    qPhotoTips->setHidden(true);
  }
  // 3. The divider and the adopted mark under it.
  moveTo(*imageLine, y);
  imageViewGoodAnswer->setHidden(true);
  imageViewAdopt->setHidden(true);
  if (answer && answer->isAdopted) {
    imageViewAdopt->setHidden(false);
    // Hangs the mark from the divider's bottom edge, y plus 0.5.
    moveTo(*imageViewAdopt, CGRectGetMaxY(imageLine->frame()));
  }
  // 4. The caption.
  moveTo(*replyTips, y + 10);
  // 10 above the caption, its 14, and 10 below: the 34 in getCellHeight.
  y = y + 10 + replyTips->frame().size.height + 10;
  // 5. The answer's text.
  if (reply && nonEmpty(reply->text)) {
    aContent->setHidden(false);
    aContent->setIsAutoResize(true);
    aContent->setMaxLineNumber(kAnswerLines);
    aContent->setText(reply->text);
    moveTo(*aContent, y);
    y += aContent->frame().size.height + 10;
  } else {
    aContent->setHidden(true);
    aContent->setText(std::nullopt);
  }
  // 6. The answer's picture.
  answer_pic_content->setImage(nullptr);
  if (reply && nonEmpty(reply->photoURL)) {
    answer_pic->setHidden(false);
    answer_pic_content->loadImageFromURL(
        StringStyle::getShortURLStringWithType(*reply->photoURL, kAnswerThumbnailSize).value_or(*reply->photoURL));
    moveTo(*answer_pic, y);
    // The 64-point frame plus 10, the 74 in getCellHeight.
    y += answer_pic->frame().size.height + 10;
  } else {
    answer_pic->setHidden(true);
  }
  // 7. The voice note.
  if (hasVoice(reply)) {
    aAudioTips->setHidden(false);
    moveTo(*aAudioTips, y);
    y += aAudioTips->frame().size.height + 10;
  } else {
    aAudioTips->setHidden(true);
  }
  // 8. The date; 9. the row's height.
  moveTo(*answer_date, y);
  answer_date->setText(answer && answer->latelyTime ? *answer->latelyTime : std::string());
  // The date's 12 plus 25 below it, the 37 in getCellHeight. With a null answer or nothing in it:
  // caption at 20, y 44, date at 44, height 44 + 12 + 25 = 81, card 81 − 10 = 71.
  const CGFloat height = y + answer_date->frame().size.height + 15 + 10;
  CGRect r = frame();
  r.size.height = height;
  setFrame(r);
  CGRect card = backgroundView->frame();
  card.size.height = height - 2 * kCardInsetY;
  backgroundView->setFrame(card);
}

void UserAnswerCell::onClickMoreButton(UIControl&) {
  // Does nothing if the delegate is gone; the cell holds it weakly.
  if (auto d = delegate_.lock()) d->userAnswerCellDidLongPress(*this);
}

CGFloat UserAnswerCell::getCellHeight(const UserAnswer& answer) {
  const UserTalking* question = questionTalking(answer);
  const UserTalking* reply = answer.content.get();
  float h = 10;
  // Replaces the starting 10, as setCellStyle replaces y, so empty question text leaves 10.
  if (question && nonEmpty(question->text)) h = measure(question->text, kQuestionLines) + 20;
  if (question && nonEmpty(question->photoURL)) h += 19;
  h += 10 + 24;
  if (reply && nonEmpty(reply->text)) h += measure(reply->text, kAnswerLines) + 10;
  if (reply && nonEmpty(reply->photoURL)) h += 74;
  if (hasVoice(reply)) h += 24;
  // 12 for the date plus 15 plus 10; see the traced 81 in setCellStyle.
  h += 27 + 10;
  return h;
}

}  // namespace kelvo
