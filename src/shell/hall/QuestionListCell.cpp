/*
 * Builds the hall's question row in code and lays it out per question. The header shows the
 * subject, the time and one mark: teacher answer, adopted or reward. The body shows a picture, a
 * placeholder or neither, beside the text, and the footer shows the asker and the answer count.
 * getContentHeightViewQuestion positions the real subviews and returns the card's bottom, and
 * setCellContentWithViewQuestion sizes the card and row from it. getCellHeightWithViewQuestion
 * gets the same height without a cell by measuring the text on a throwaway view.
 */
#include "shell/hall/QuestionListCell.h"

#include <cmath>
#include <string>

#include "account/config/RewardPibbetsStyleConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/model/User.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/style/LabelRefresh.h"
#include "foundation/util/ImageViewStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXTipViewDecorator.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "shell/base/ScreenActions.h"
#include "shell/hall/QuestionListCellDelegate.h"
#include "shell/hall/ViewQuestion.h"

namespace kelvo {
namespace {

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

UIColor rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

// Returns a reference, so an absent text maps to one static empty string rather than a temporary.
const std::string& textOf(const std::optional<std::string>& text) {
  static const std::string empty;
  return text ? *text : empty;
}

std::string questionText(const UserQuestion& q) { return q.content ? textOf(q.content->text) : std::string(); }

std::string photoOf(const UserQuestion& q) { return q.content ? textOf(q.content->photoURL) : std::string(); }

bool beginsWithHttp(const std::string& url) { return url.rfind("http://", 0) == 0; }

std::string thumbnail(const std::string& url) {
  // Gives the type-2 short form of the URL, or the URL itself when there is none.
  return StringStyle::getShortURLStringWithType(url, 2).value_or(url);
}

// Without a picture the text starts 10 in. With one it starts at 84, past the 64-point picture at
// 10 and a 10-point gap. Both end 14 points short of the screen's right edge.
CGRect textFrame(QuestionListCell::PictureKind kind) {
  return kind == QuestionListCell::PictureKind::None ? CGRectMake(10, 40, screenWidth() - 24, 17)
                                                     : CGRectMake(84, 40, screenWidth() - 98, 17);
}

// Makes a clear-backed label in the system font and adds it to parent before returning it.
std::shared_ptr<UILabel> label(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat size, UIColor colour,
                               const std::string& text = {}) {
  auto l = UILabel::create(frame);
  l->setFont(UIFont::systemFontOfSize(size));
  l->setTextColor(colour);
  l->setBackgroundColor(UIColor::clearColor());
  l->setText(text);
  parent->addSubview(l);
  return l;
}

std::shared_ptr<UIImageView> picture(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& name) {
  auto v = UIImageView::create(frame);
  if (!name.empty()) v->setImage(UIImage::imageNamed(name));
  parent->addSubview(v);
  return v;
}

// The interface file: a white card 10 points down the row with a 40-point
// header band, the body and a 45-point footer band. The bands are dark
// plates, so that the light greys, the yellow and the green of the marks,
// the time and the asker's name read on them.
NibObjects buildRow(const std::shared_ptr<KVCObject>& ownerObject) {
  const CGFloat w = screenWidth();
  // The 110 is only a start; setCellContentWithViewQuestion sets the real height.
  auto cell = QuestionListCell::create(CGRectMake(0, 0, w, 110));
  cell->setBackgroundColor(rgb(240, 240, 240));
  // The card starts kMainViewTop down, 5 points in on each side, and its width follows the row.
  auto main = UIView::create(CGRectMake(5, QuestionListCell::kMainViewTop, w - 10, 100));
  main->setBackgroundColor(UIColor::whiteColor());
  main->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  cell->contentView()->addSubview(main);
  cell->mainView = main;
  cell->imageViewBackground = picture(main, CGRectMake(0, 0, w - 10, 100), "");
  cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

  auto header = UIView::create(CGRectMake(0, 0, w - 10, QuestionListCell::kHeaderHeight));
  header->setBackgroundColor(ColorStyle::readablePlateColor());
  main->addSubview(header);
  cell->viewHeader = header;
  // From the right edge inwards the header holds the reward icon, its count, the teacher tip, the
  // adopted mark, a divider and the answer count. setQuestionTip shows only those that apply.
  cell->labelSubject = label(header, CGRectMake(10, 12, 60, 16), 12, rgb(62, 168, 226));
  cell->labelTime = label(header, CGRectMake(80, 12, 80, 16), 12, rgb(179, 179, 179));
  cell->imageViewTeacher = picture(header, CGRectMake(w - 90, 10, 70, 20), "");
  cell->labelTeacher = label(header, CGRectMake(w - 86, 12, 62, 16), 12, rgb(80, 204, 181));
  cell->labelAdopted = label(header, CGRectMake(w - 120, 12, 40, 16), 12, rgb(242, 96, 62), "已采纳");
  cell->imagePibbet = picture(header, CGRectMake(w - 31, 8, 11, 18), "image_pibbets_icon_one22x36");
  cell->labelPibbet = label(header, CGRectMake(w - 70, 12, 30, 16), 12, rgb(251, 191, 28));
  cell->answerShotLine = UIView::create(CGRectMake(w - 128, 12, 1, 16));
  cell->answerShotLine->setBackgroundColor(rgb(220, 220, 220));
  header->addSubview(cell->answerShotLine);
  cell->imageViewAnswerNumBg = picture(header, CGRectMake(w - 190, 10, 56, 20), "image_answer_num_bg");
  cell->labelAnswerNum = label(header, CGRectMake(w - 186, 12, 48, 16), 12, rgb(128, 128, 128));
  cell->answerTextLabel = label(header, CGRectMake(w - 190, 12, 0, 16), 12, rgb(128, 128, 128));

  // Zero frame until a shown picture places it.
  auto background = UIView::create(CGRectZero);
  main->addSubview(background);
  cell->contentBackground = background;
  cell->imageContent = KXImageView::create(CGRectMake(0, 0, 64, 64));
  background->addSubview(cell->imageContent);
  // The placeholder is placed and shown only for PictureKind::Placeholder.
  cell->replaceImageView = KXImageView::create(CGRectZero);
  cell->replaceImageView->setImage(UIImage::imageNamed("image_question_placeholder"));
  main->addSubview(cell->replaceImageView);

  // The footer's y of 60 is only a start; getContentHeightViewQuestion moves it below the body.
  auto footer = UIView::create(CGRectMake(0, 60, w - 10, QuestionListCell::kFooterHeight));
  footer->setBackgroundColor(ColorStyle::readablePlateColor());
  main->addSubview(footer);
  cell->viewFooter = footer;
  cell->imageUser = KXImageView::create(CGRectMake(10, 10, 25, 25));
  footer->addSubview(cell->imageUser);
  cell->imageShade = picture(footer, CGRectMake(10, 10, 25, 25), "");
  // Half the 25-point side, so the shade is a circle over the avatar.
  cell->imageShade->layer()->setCornerRadius(12.5);
  cell->labelUser = label(footer, CGRectMake(45, 12, 150, 20), 13, rgb(179, 179, 179));
  cell->imageViewMaster = picture(footer, CGRectMake(0, 16, 13, 13), "");
  cell->haveAnswersLabel = label(footer, CGRectMake(w - 90, 12, 70, 20), 12, rgb(128, 128, 128));
  cell->haveAnswersLabel->setTextAlignment(NSTextAlignment::Right);

  // Makes a new recognizer for each view, since a recognizer is attached to one view only.
  const auto tapPicture = [cell] {
    auto r = UITapGestureRecognizer::create();
    addScreenAction(*r, cell, &QuestionListCell::handleTap);
    return r;
  };
  background->addGestureRecognizer(tapPicture());
  cell->replaceImageView->addGestureRecognizer(tapPicture());
  // The avatar and the name both report a tap on the asker.
  for (const std::shared_ptr<UIView>& v : {std::static_pointer_cast<UIView>(cell->imageUser),
                                           std::static_pointer_cast<UIView>(cell->labelUser)}) {
    auto r = UITapGestureRecognizer::create();
    addScreenAction(*r, cell, &QuestionListCell::handleTapUser);
    v->addGestureRecognizer(r);
  }
  // The long press covers the whole card; handleLongTap reacts only as the press begins.
  auto longPress = UILongPressGestureRecognizer::create();
  addScreenAction(*longPress, cell, &QuestionListCell::handleLongTap);
  main->addGestureRecognizer(longPress);

  // Called by hand because the row is built in code, so the text view is added here as it would be
  // for a loaded interface file.
  cell->awakeFromNib();
  (void)ownerObject;
  return {cell};
}

}  // namespace

void QuestionListCell::registerNib() {
  UINib::registerBuilder(kNibName, buildRow);
  nameScreenActions("QuestionListCell", screenAction("handleTap:", &QuestionListCell::handleTap),
                    screenAction("handleTapUser:", &QuestionListCell::handleTapUser),
                    screenAction("handleLongTap:", &QuestionListCell::handleLongTap));
}

QuestionListCell::~QuestionListCell() = default;

void QuestionListCell::awakeFromNib() {
  KXCommonCell::awakeFromNib();
  // The text view starts at the no-picture frame; each question resets its frame and height.
  labelContent = KXRemixView::create(CGRectMake(10, 40, screenWidth() - 24, 17));
  labelContent->setBackgroundColor(UIColor::clearColor());
  labelContent->setFont(UIFont::systemFontOfSize(15));
  labelContent->setTextColor(rgb(77, 77, 77));
  labelContent->setContentMode(UIViewContentMode::Center);
  labelContent->setDelegate(std::static_pointer_cast<QuestionListCell>(self()));
  // A long press anywhere on a hall row collects its question; the text's own
  // copy press would otherwise take it wherever the text is.
  labelContent->setCopyEnabled(false);
  mainView->addSubview(labelContent);
  // Exclusive touch stops a second finger on another of these views from acting at the same time.
  // Interaction is switched on so the recognizers added in buildRow receive touches on image views
  // too.
  for (const std::shared_ptr<UIView>& v :
       {mainView, std::static_pointer_cast<UIView>(imageUser), std::static_pointer_cast<UIView>(labelUser),
        std::static_pointer_cast<UIView>(replaceImageView), contentBackground,
        std::static_pointer_cast<UIView>(imageContent)}) {
    v->setExclusiveTouch(true);
    v->setUserInteractionEnabled(true);
  }
}

// Pictures load in mode 1 only on Wi-Fi, always in mode 3, and in no other mode.
bool QuestionListCell::showsPictures(int showMode, bool isWifiEnable) {
  return (showMode == 1 && isWifiEnable) || showMode == 3;
}

// No photo gives None. A photo with loading allowed, or a non-empty target URL, gives Shown.
// Otherwise it is Placeholder. Example: mode 1 off Wi-Fi, with a photo and no target URL, gives
// Placeholder.
QuestionListCell::PictureKind QuestionListCell::pictureKind(const ViewQuestion& question, int showMode,
                                                            bool isWifiEnable) {
  if (!question.userQuestion || photoOf(*question.userQuestion).empty()) return PictureKind::None;
  if (showsPictures(showMode, isWifiEnable) || !textOf(question.targetUrl).empty()) return PictureKind::Shown;
  return PictureKind::Placeholder;
}

float QuestionListCell::getContentHeightViewQuestion(const ViewQuestion& question, int showMode, bool isWifiEnable) {
  // Requires a question; setCellContentWithViewQuestion checks for one before calling.
  const UserQuestion& q = *question.userQuestion;
  setViewHeaderData(q);
  const PictureKind kind = pictureKind(question, showMode, isWifiEnable);
  const std::string photo = photoOf(q);
  // The picture sits 10 points in, right under the 40-point header.
  const CGRect pictureFrame = CGRectMake(10, 40, kPictureSide, kPictureSide);
  CGFloat pictureHeight = 0;
  if (kind == PictureKind::Shown) {
    pictureHeight = kPictureSide;
    // Cleared first, so a reused row does not show the previous question's picture while the new
    // one loads.
    imageContent->setImage(nullptr);
    contentBackground->setHidden(false);
    imageContent->setHidden(false);
    replaceImageView->setHidden(true);
    contentBackground->setFrame(pictureFrame);
    imageContent->setFrame(CGRectMake(0, 0, kPictureSide, kPictureSide));
    if (showsPictures(showMode, isWifiEnable)) {
      // With loading allowed, the photo's short form is used when it has the http prefix,
      // otherwise the photo with the prefix added. Without loading, the target URL is used, which
      // pictureKind guarantees is non-empty on this path.
      imageContent->loadImageFromURL(beginsWithHttp(photo) ? thumbnail(photo) : "http://" + photo);
    } else {
      imageContent->loadImageFromURL(*question.targetUrl);
    }
  } else if (kind == PictureKind::Placeholder) {
    pictureHeight = kPictureSide;
    contentBackground->setHidden(true);
    imageContent->setHidden(true);
    // The placeholder keeps the short URL, and a tap on it reports false to the delegate.
    replaceImageView->setImageURL(thumbnail(photo));
    replaceImageView->setFrame(pictureFrame);
    replaceImageView->setHidden(false);
  } else {
    // With no picture, all three views collapse to a zero frame and hide.
    for (const std::shared_ptr<UIView>& v : {std::static_pointer_cast<UIView>(replaceImageView), contentBackground,
                                             std::static_pointer_cast<UIView>(imageContent)}) {
      v->setFrame(CGRectZero);
      v->setHidden(true);
    }
  }

  CGFloat contentHeight = pictureHeight;
  const std::string text = questionText(q);
  if (!text.empty()) {
    // The text is cleared before the frame and line limit are set, then set again. The height read
    // back afterwards is taken as the text's height at the new width.
    labelContent->setText(std::nullopt);
    labelContent->setFrame(textFrame(kind));
    labelContent->setHidden(false);
    labelContent->setIsAutoResize(true);
    labelContent->setMaxLineNumber(kMaxLines);
    labelContent->setText(text);
    // The body is the taller of the picture and the text.
    contentHeight = std::max(pictureHeight, labelContent->frame().size.height);
  } else {
    labelContent->setHidden(true);
    labelContent->setText(std::nullopt);
  }

  setViewFooterData(q, showsPictures(showMode, isWifiEnable));
  // The footer goes below the header, the body and kContentGap. Example: a 64-point picture beside
  // two 17-point lines gives a 64 body, so the footer top is 64 + kContentGap + kHeaderHeight.
  const float footerY = static_cast<float>(contentHeight + kContentGap + kHeaderHeight);
  CGRect f = viewFooter->frame();
  f.origin.y = footerY;
  viewFooter->setFrame(f);
  return footerY + static_cast<float>(f.size.height);
}

void QuestionListCell::setCellContentWithViewQuestion(const ViewQuestion& question, int showMode, bool isWifiEnable) {
  if (!question.userQuestion) return;
  const float bottom = getContentHeightViewQuestion(question, showMode, isWifiEnable);
  CGRect m = mainView->frame();
  m.size.height = bottom;
  mainView->setFrame(m);
  CGRect r = frame();
  // The row height is the card's bottom plus its top offset, rounded half up. Example: a bottom of
  // 164.4 plus 10 plus 0.5 truncates from 174.9 to 174.
  r.size.height = std::trunc(bottom + static_cast<float>(m.origin.y) + 0.5f);
  setFrame(r);
}

CGFloat QuestionListCell::getCellHeightWithViewQuestion(const ViewQuestion& question, int showMode,
                                                        bool isWifiEnable) {
  if (!question.userQuestion) return 0;
  const PictureKind kind = pictureKind(question, showMode, isWifiEnable);
  // Mirrors the layout: a picture of either kind counts kPictureSide and no picture counts 0.
  float contentHeight = kind == PictureKind::None ? 0.0f : static_cast<float>(kPictureSide);
  const std::string text = questionText(*question.userQuestion);
  if (!text.empty()) {
    // A throwaway view, set up like labelContent, measures the text at the same width.
    auto measure = KXRemixView::create(textFrame(kind));
    measure->setFont(UIFont::systemFontOfSize(15));
    measure->setMaxLineNumber(kMaxLines);
    measure->setText(text);
    contentHeight = std::max(contentHeight, static_cast<float>(measure->calTextHeight()));
  }
  // Summed in single precision as the table's heights always were.
  const float sum = contentHeight + 15.0f + 40.0f + 45.0f + 10.0f + 0.5f;
  return std::trunc(sum);
}

void QuestionListCell::setViewHeaderData(const UserQuestion& question) {
  std::string subject;
  // The subject is the grade name followed by the course name, or empty without a subject.
  if (question.subject) subject = question.subject->gradeName + question.subject->courseName;
  LabelRefresh::setMainGradeLabel(*labelSubject, subject);
  // The time is placed from the subject label's frame as setMainGradeLabel leaves it, so these
  // calls must stay in this order.
  LabelRefresh::setDateLabelWithLeftRect(*labelTime, textOf(question.latelyTime), labelSubject->frame(), 11);
  setQuestionTip(question);
}

void QuestionListCell::setQuestionTip(const UserQuestion& question) {
  // Hides every mark first, so a reused row shows only what this question calls for.
  for (const std::shared_ptr<UIView>& v :
       {std::static_pointer_cast<UIView>(labelTeacher), std::static_pointer_cast<UIView>(imageViewTeacher),
        std::static_pointer_cast<UIView>(labelAdopted), std::static_pointer_cast<UIView>(labelPibbet),
        std::static_pointer_cast<UIView>(imagePibbet), std::static_pointer_cast<UIView>(answerTextLabel),
        answerShotLine, std::static_pointer_cast<UIView>(imageViewAnswerNumBg),
        std::static_pointer_cast<UIView>(labelAnswerNum), std::static_pointer_cast<UIView>(haveAnswersLabel)}) {
    v->setHidden(true);
  }
  const auto showAnswerCount = [this] {
    answerShotLine->setHidden(false);
    answerTextLabel->setHidden(false);
    imageViewAnswerNumBg->setHidden(false);
    labelAnswerNum->setHidden(false);
  };
  // Type 2 shows the teacher tip and the footer's answer count, and takes precedence over the
  // other marks.
  if (question.type == 2) {
    labelTeacher->setHidden(false);
    imageViewTeacher->setHidden(false);
    haveAnswersLabel->setHidden(false);
    KXTipViewDecorator::setTip("老师已解答", 4, *labelTeacher, *imageViewTeacher);
    return;
  }
  // Next comes an adopted answer, then a reward of at least one; with neither, the header shows no
  // mark.
  if (question.adoptCnt >= 1) {
    labelAdopted->setHidden(false);
    showAnswerCount();
    return;
  }
  if (question.pibbetCnt < 1) return;
  labelPibbet->setHidden(false);
  imagePibbet->setHidden(false);
  showAnswerCount();
  labelPibbet->setText(std::to_string(question.pibbetCnt));
  std::int64_t first = 0, second = 0;
  // Without the reward style settings both limits stay 0, so any reward counts as above the first
  // level.
  if (auto config = UnifyConfigManager::sharedManager()->getConfigWithName<RewardPibbetsStyleConfig>(
          "rewardPibbetsStyleConfig")) {
    first = config->firstLevelMaxRewardNums;
    second = config->secondLevelMaxRewardNums;
  }
  const CGFloat w = screenWidth();
  CGFloat x = w - 31, width = 11;
  std::string image = "image_pibbets_icon_one22x36";
  // Example: with limits 10 and 50, a reward of 30 takes the second icon, 16 wide at w - 36. A
  // reward of 60 takes the third, and 10 or less keeps the first, 11 wide.
  if (question.pibbetCnt > first) {
    x = w - 36;
    width = 16;
    image = question.pibbetCnt > second ? "image_pibbets_icon_three32x36" : "image_pibbets_icon_two32x36";
  }
  imagePibbet->setImage(UIImage::imageNamed(image));
  imagePibbet->setFrame(CGRectMake(x, 8, width, 18));
  const CGRect old = labelPibbet->frame();
  const CGSize measured = labelPibbet->sizeThatFits(old.size);
  // The count is sized to its text and placed 1 point left of the icon.
  labelPibbet->setFrame(CGRectMake(x - measured.width - 1, old.origin.y, measured.width, old.size.height));
}

void QuestionListCell::setViewFooterData(const UserQuestion& question, bool isShow) {
  imageUser->setImage(UIImage::imageNamed("image_user_default.png"));
  const std::string name = question.proposer ? question.proposer->username() : std::string();
  labelUser->setText(StringStyle::stringByMaxLength(name, kMaxNameLength));
  CGRect r = labelUser->frame();
  // With pictures on, the avatar shows and the name starts at 45. Otherwise the avatar hides and
  // the name moves into its place at 10.
  if (isShow) {
    imageUser->setHidden(false);
    imageShade->setHidden(false);
    r.origin.x = 45;
    const std::string head = question.proposer ? question.proposer->headURL : std::string();
    // A head URL without the http prefix gets one added. An empty one keeps the default picture
    // set above.
    if (!head.empty()) imageUser->setUserHeadWithUrl(beginsWithHttp(head) ? head : "http://" + head, -1);
  } else {
    imageUser->setHidden(true);
    imageShade->setHidden(true);
    r.origin.x = 10;
  }
  labelUser->setFrame(r);
  setQuestionMaster(question);
  setAnswerNumber(question.answerCnt);
}

void QuestionListCell::setQuestionMaster(const UserQuestion& question) {
  const std::int64_t master = question.proposer ? question.proposer->masterType : 0;
  ImageViewStyle::setMasterImageWithUserNameLabel(*imageViewMaster, static_cast<int>(master), *labelUser);
  // Master type 3 colours the name gold; any other type keeps the grey.
  labelUser->setTextColor(master == 3 ? ColorStyle::masterViewFontGoldColor() : rgb(179, 179, 179));
}

void QuestionListCell::setAnswerNumber(std::int64_t count) {
  // Counts over 99 read as 99+, and the same text goes to both the header label and the footer
  // label.
  const std::string text = count > 99 ? std::string("99+回答") : std::to_string(count) + "回答";
  labelAnswerNum->setText(text);
  haveAnswersLabel->setText(text);
}

void QuestionListCell::handleTap(UIGestureRecognizer& recognizer) {
  auto d = delegate_.lock();
  if (!d) return;
  const auto view = recognizer.view();
  // Only the shown picture, reporting true, and the placeholder, reporting false, are passed on;
  // any other view is ignored.
  if (view == contentBackground) {
    d->questionListCell(*this, true);
  } else if (view == replaceImageView) {
    d->questionListCell(*this, false);
  }
}

void QuestionListCell::handleTapUser(UIGestureRecognizer& recognizer) {
  (void)recognizer;
  if (auto d = delegate_.lock()) d->questionListCellTouchUserHead(*this);
}

void QuestionListCell::handleLongTap(UIGestureRecognizer& recognizer) {
  // Reports once per press, when it begins, not on its moves or its end.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = delegate_.lock()) d->questionListCellDidLongPress(*this);
}

void QuestionListCell::remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) {
  (void)view;
  // A tap on a picture inside the text goes to the delegate along with that picture.
  if (auto d = delegate_.lock()) d->questionListCellTouchedContentImage(*this, image);
}

}  // namespace kelvo
