/*
 * Builds an answer row's views in code, fills them from a ViewingAnswer and stacks them
 * vertically: text, picture, voice, time or failure strip, adopted mark, then the button bar at
 * the card's bottom. buildInterface creates the views and must run before awakeFromNib, which it
 * calls last. setUserAnswer then fills the row and calls layoutBelow, which sizes the row. The
 * static heightByViewingAnswer repeats the same stacking without live views, so row heights can be
 * known before any row exists. Taps, presses and answer state changes all reach the delegate
 * through a weak pointer, and reduced rows ignore the bar's actions.
 */
#include "question/cells/AnswerTableViewCell.h"

#include <string>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "foundation/data/ColorExtension.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/style/LabelRefresh.h"
#include "foundation/util/ImageViewStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXToast.h"
#include "kit/text/KXRemixImage.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/Praise.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "question/cells/AnswerTableViewCellDelegate.h"
#include "question/cells/CellLabel.h"
#include "question/cells/PictureBeingSent.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Falls back to a static empty string, so callers can test empty() and the reference stays valid
// after return.
const std::string& answerText(const UserAnswer& answer) {
  static const std::string empty;
  return answer.content && answer.content->text ? *answer.content->text : empty;
}

const std::string& answerPhoto(const UserAnswer& answer) {
  static const std::string empty;
  return answer.content && answer.content->photoURL ? *answer.content->photoURL : empty;
}

// False for a null user; otherwise asks the session whether this user is the viewer.
bool viewerIs(const std::shared_ptr<User>& user) {
  return user && UserCenter::myUserCenter()->isMyself(*user);
}

// Creates a bar button with a 13-point grey title and adds it to the bar. The image is set only
// when a name is given.
std::shared_ptr<UIButton> barButton(const std::shared_ptr<UIView>& bar, CGRect frame, const std::string& title,
                                    const std::string& image) {
  auto b = UIButton::create(frame);
  b->setTitle(title, UIControlStateNormal);
  b->setTitleColor(ColorStyle::answerViewPraiseCountGrayColor(), UIControlStateNormal);
  if (!image.empty()) b->setImage(UIImage::imageNamed(image), UIControlStateNormal);
  b->titleLabel()->setFont(UIFont::systemFontOfSize(13));
  bar->addSubview(b);
  return b;
}

// The interface file of both answer rows: a white card (viewMain) with the
// head, the name line, the thumbnail, the voice area, the time or failure
// strip, the adopted mark and the 37-point button bar.
}  // namespace

// The frames here are starting values: layoutBelow later sets every vertical position and height.
// The card is inset 5 points on each side, so it is w - 10 wide.
void AnswerTableViewCell::buildInterface(const std::shared_ptr<AnswerTableViewCell>& cell) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  cell->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  auto main = UIView::create(CGRectMake(5, 0, w - 10, 160));
  main->setBackgroundColor(UIColor::whiteColor());
  main->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->contentView()->addSubview(main);
  cell->viewMain = main;
  cell->imageViewBackground = UIImageView::create(CGRectMake(0, 0, w - 10, 160));
  cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  main->addSubview(cell->imageViewBackground);

  cell->imageViewHead = KXImageView::create(CGRectMake(5, 5, 25, 25));
  main->addSubview(cell->imageViewHead);
  // The tag label starts at zero width; placeNameAfterTag later puts the name 5 points past its
  // right edge.
  cell->labelTeacher = CellLabel::add(main, CGRectMake(35, 7, 0, 14), 10, ColorStyle::answerViewSwitchBarGreenColor());
  cell->labelUserName = CellLabel::add(main, CGRectMake(35, 5, 120, 16), 13, ColorStyle::answerViewUserNameGrayColor());
  cell->imageViewMaster = UIImageView::create(CGRectMake(160, 6, 13, 13));
  main->addSubview(cell->imageViewMaster);
  // The user button lies over the head and the name; setUserAnswer widens it to fit the name.
  cell->buttonToUser = UIButton::create(CGRectMake(5, 5, 150, 25));
  main->addSubview(cell->buttonToUser);

  // The clipping holder keeps the loaded picture inside a kPictureSide square.
  cell->viewAnswerImage = UIView::create(CGRectMake(40, 25, AnswerTableViewCell::kPictureSide,
                                                    AnswerTableViewCell::kPictureSide));
  cell->viewAnswerImage->setClipsToBounds(true);
  main->addSubview(cell->viewAnswerImage);
  cell->imageViewAnswer = KXImageView::create(CGRectMake(0, 0, AnswerTableViewCell::kPictureSide,
                                                         AnswerTableViewCell::kPictureSide));
  cell->imageViewAnswer->setUserInteractionEnabled(true);
  cell->viewAnswerImage->addSubview(cell->imageViewAnswer);

  cell->viewAudioPlayerBackground = UIView::create(CGRectMake(40, 0, 200, AnswerTableViewCell::kVoiceHeight));
  main->addSubview(cell->viewAudioPlayerBackground);
  cell->viewAudioPlayer = UIView::create(CGRectMake(0, 5, 200, 40));
  cell->viewAudioPlayer->layer()->setCornerRadius(4);
  cell->viewAudioPlayerBackground->addSubview(cell->viewAudioPlayer);

  // The date grey is too light to read on the white card: a deeper grey.
  cell->labelTime = CellLabel::add(main, CGRectMake(40, 0, 150, AnswerTableViewCell::kTimeHeight), 11,
                                ColorStyle::readableGrayColor());
  cell->viewSendFail = UIView::create(CGRectMake(40, 0, w - 55, AnswerTableViewCell::kTimeHeight));
  main->addSubview(cell->viewSendFail);
  const UIColor red = ColorStyle::answerViewPraiseRedColor();
  cell->labelResend = CellLabel::add(cell->viewSendFail, CGRectMake(0, 0, w - 50, 14), 11, red,
                                  AnswerTableViewCell::kResendText);
  cell->labelReedit = CellLabel::add(cell->viewSendFail, CGRectMake(0, 0, w - 50, 14), 11, red,
                                  AnswerTableViewCell::kReeditText);

  cell->viewIsAdopted = UIView::create(CGRectMake(40, 0, w - 55, AnswerTableViewCell::kAdoptedHeight));
  CellLabel::add(cell->viewIsAdopted, CGRectMake(0, 20, 120, 26), 16, ColorStyle::answerViewPraiseRedColor(), "最佳答案");
  main->addSubview(cell->viewIsAdopted);

  // The 37-point bar sits at y 0 until layoutBelow pins it to the card's bottom edge.
  auto bar = UIView::create(CGRectMake(0, 0, w - 10, 37));
  main->addSubview(bar);
  cell->viewButtonBar = bar;
  cell->imageViewButtonGroupBackground = UIImageView::create(CGRectMake(0, 0, w - 10, 37));
  cell->imageViewButtonGroupBackground->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  bar->addSubview(cell->imageViewButtonGroupBackground);
  // Adopt and praise share the left half with the same frame. setButtonStateWithButtonNumber shows
  // at most one of them: adopt to the asker, praise to everyone else.
  const CGFloat half = (w - 10) / 2;
  cell->buttonAdopt = barButton(bar, CGRectMake(0, 0, half, 37), "采纳", "");
  cell->buttonAdopt->setTitleColor(ColorStyle::answerViewSwitchBarGreenColor(), UIControlStateNormal);
  cell->buttonPraise = barButton(bar, CGRectMake(0, 0, half, 37), AnswerTableViewCell::kPraiseTitle, "button_answer_praise");
  cell->buttonComment = barButton(bar, CGRectMake(half, 0, half, 37), AnswerTableViewCell::kDiscussTitle, "");

  addScreenAction(*cell->buttonAdopt, cell, &AnswerTableViewCell::actionButtonAdopt, UIControlEventTouchUpInside);
  addScreenAction(*cell->buttonPraise, cell, &AnswerTableViewCell::actionButtonPraise, UIControlEventTouchUpInside);
  addScreenAction(*cell->buttonComment, cell, &AnswerTableViewCell::onButtonComment, UIControlEventTouchUpInside);
  addScreenAction(*cell->buttonToUser, cell, &AnswerTableViewCell::onButtonUser, UIControlEventTouchUpInside);
  // Runs last because awakeFromNib uses viewMain, viewSendFail, the links and the buttons created
  // above.
  cell->awakeFromNib();
}

// Besides the builder, maps the selector-style names to the methods so actions named by string
// find them. The builder ignores its owner.
void AnswerTableViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    (void)owner;
    auto cell = make<AnswerTableViewCell>(CGRectMake(0, 0, screenWidth(), 160), UITableViewCellStyle::Default,
                                          std::string(kReuseIdentifier));
    buildInterface(cell);
    return {cell};
  });
  nameScreenActions("AnswerTableViewCell", screenAction("actionButtonAdopt:", &AnswerTableViewCell::actionButtonAdopt),
                    screenAction("actionButtonPraise:", &AnswerTableViewCell::actionButtonPraise),
                    screenAction("onButtonComment:", &AnswerTableViewCell::onButtonComment),
                    screenAction("onButtonUser:", &AnswerTableViewCell::onButtonUser),
                    screenAction("handleLongPress:", &AnswerTableViewCell::handleLongPress),
                    screenAction("onTapImageView:", &AnswerTableViewCell::onTapImageView));
}

CGFloat AnswerTableViewCell::screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Clears the answer's delegate only while it still points at this row, since another row may have
// taken the answer over.
AnswerTableViewCell::~AnswerTableViewCell() {
  if (answer_ && answer_->delegate().get() == this) answer_->setDelegate(nullptr);
}

// Creates the content text view here rather than in buildInterface. The shared self pointer is
// needed because the gesture actions are bound to the row itself.
void AnswerTableViewCell::awakeFromNib() {
  KXCommonCell::awakeFromNib();
  auto self = std::static_pointer_cast<AnswerTableViewCell>(UIView::self());
  labelAnswerContent = KXRemixView::create(CGRectMake(40, kTextTop, screenWidth() - kTextInset, 21));
  labelAnswerContent->setMaxLineNumber(0);
  labelAnswerContent->setFont(UIFont::systemFontOfSize(kTextFontSize));
  labelAnswerContent->setTextColor(UIColor::blackColor());
  labelAnswerContent->setBackgroundColor(UIColor::clearColor());
  viewMain->addSubview(labelAnswerContent);
  viewSendFail->setClipsToBounds(false);
  // Underlines the whole text of both failure links, from index 0 to the full length.
  for (const auto& link : {labelResend, labelReedit}) {
    NSAttributedString underlined(link->text());
    underlined.addUnderlineStyle(1, NSMakeRange(0, underlined.length()));
    link->setAttributedText(underlined);
  }
  setExclusiveTouch(true);
  buttonToUser->setExclusiveTouch(true);
  imageViewAnswer->setExclusiveTouch(true);
  // The long press covers the whole content view, while the tap is attached only to the picture.
  auto longPress = UILongPressGestureRecognizer::create();
  addScreenAction(*longPress, self, &AnswerTableViewCell::handleLongPress);
  contentView()->addGestureRecognizer(longPress);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, self, &AnswerTableViewCell::onTapImageView);
  imageViewAnswer->addGestureRecognizer(tap);
  buttonComment->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
}

// Hands the previous answer's delegate back only if this row held it, so a reused row no longer
// hears state changes of an answer it stopped showing.
void AnswerTableViewCell::setAnswer(const std::shared_ptr<ViewingAnswer>& answer) {
  if (answer_ && answer_->delegate().get() == this) answer_->setDelegate(nullptr);
  answer_ = answer;
  if (answer_) answer_->setDelegate(std::static_pointer_cast<AnswerTableViewCell>(UIView::self()));
}

// Hides the adopted mark and returns early when there is no user answer. Reduced rows skip the
// button setup, since their bar is hidden.
void AnswerTableViewCell::setUserAnswer(const std::shared_ptr<ViewingAnswer>& viewing, bool applyForBest,
                                        bool audioEnabled) {
  (void)applyForBest;
  setAnswer(viewing);
  viewIsAdopted->setHidden(true);
  const auto answer = viewing ? viewing->userAnswer() : nullptr;
  if (!answer) return;
  if (!reduced_) setButtonStateWithButtonNumber();

  const auto& answerer = answer->answerer;
  // Starts from the default head, then loads the head URL, or shows the robot image when the
  // answerer is named kRobotName.
  imageViewHead->setImage(UIImage::imageNamed(KXImageView::kDefaultHead));
  imageViewHead->setContentMode(UIViewContentMode::ScaleAspectFit);
  if (answerer && !answerer->headURL.empty()) {
    imageViewHead->setUserHeadWithUrl(answerer->headURL, -1);
  } else if (answerer && answerer->username() == kRobotName) {
    imageViewHead->setImage(UIImage::imageNamed("image_head_kelvo_robot"));
  }
  // Widens the user button to cover head and name plus 5 points: a 25-point head and an 80-point
  // name give 110.
  if (answerer && !answerer->username().empty()) {
    LabelRefresh::setUserNameLabelWithTag(*labelUserName, answerer->username(), 0);
    const CGRect b = buttonToUser->frame();
    buttonToUser->setFrame(CGRectMake(b.origin.x, b.origin.y,
                                      imageViewHead->frame().size.width + labelUserName->frame().size.width + 5,
                                      b.size.height));
  }

  // Makes this row receive taps on images inside the text, which arrive in remixViewDidTaped.
  labelAnswerContent->setDelegate(std::static_pointer_cast<AnswerTableViewCell>(UIView::self()));
  const std::string& text = answerText(*answer);
  if (!text.empty()) {
    labelAnswerContent->setIsAutoResize(true);
    labelAnswerContent->setText(text);
  } else {
    labelAnswerContent->setText(std::nullopt);
    const CGRect f = labelAnswerContent->frame();
    labelAnswerContent->setFrame(CGRectMake(f.origin.x, f.origin.y, screenWidth() - kTextInset, 0));
  }

  // Shows the discuss count once it reaches 1; for example, 3 gives the title "3". A count of 0
  // shows kDiscussTitle.
  buttonComment->setTitle(answer->totalZwCnt >= 1 ? std::to_string(answer->totalZwCnt) : std::string(kDiscussTitle),
                          UIControlStateNormal);

  labelUserName->setHidden(false);
  const int master = answerer ? static_cast<int>(answerer->masterType) : 0;
  const auto placeNameAfterTag = [this] {
    CGRect name = labelUserName->frame();
    name.origin.x = CGRectGetMaxX(labelTeacher->frame()) + 5;
    labelUserName->setFrame(name);
  };
  // Handles three cases. For the viewer's own answer, the mine tag is shown, the name is hidden,
  // and the master mark is placed by the tag. For a type 1 answerer, the teacher tag is shown with
  // the name after it. Otherwise the tag is emptied and the name moves to the tag's x.
  if (viewerIs(answerer)) {
    LabelRefresh::setMineLabel(*labelTeacher);
    labelUserName->setHidden(true);
    placeNameAfterTag();
    ImageViewStyle::setMasterImageWithUserNameLabel(*imageViewMaster, master, *labelTeacher);
  } else if (answerer && answerer->type == 1) {
    LabelRefresh::setTeacherLabel(*labelTeacher);
    placeNameAfterTag();
    ImageViewStyle::setMasterImageWithUserNameLabel(*imageViewMaster, master, *labelUserName);
  } else {
    labelTeacher->setText(std::string());
    CGRect name = labelUserName->frame();
    name.origin.x = labelTeacher->frame().origin.x;
    labelUserName->setFrame(name);
    ImageViewStyle::setMasterImageWithUserNameLabel(*imageViewMaster, master, *labelUserName);
  }

  layoutBelow(labelAnswerContent, true, audioEnabled);
  disableCopyIfNeed();
}

// Stacks everything below `above` and returns the row height. Along the way it resizes the row,
// the card and the bar. Each part starts at the bottom of the one before, so a hidden part is
// given zero height at that bottom rather than being skipped.
CGFloat AnswerTableViewCell::layoutBelow(const std::shared_ptr<UIView>& above, bool showVoice, bool audioEnabled) {
  const auto answer = answer_ ? answer_->userAnswer() : nullptr;
  const std::string photo = answer ? answerPhoto(*answer) : std::string();
  // A posted photo wins, and it is loaded through the short URL of type 2, falling back to the
  // full URL. Next comes a picture still being sent. With neither, the holder gets zero height
  // under `above`.
  if (!photo.empty()) {
    viewAnswerImage->setHidden(false);
    imageViewAnswer->setAnswerImage(viewAnswerImage, above);
    imageViewAnswer->loadImageFromURL(StringStyle::getShortURLStringWithType(photo, 2).value_or(photo));
  } else if (answer_ && answer_->imageWillSend()) {
    viewAnswerImage->setHidden(false);
    imageViewAnswer->setAnswerImage(viewAnswerImage, above);
    // Only into the answer this row still shows: a reused row has moved on.
    std::weak_ptr<AnswerTableViewCell> weak = std::static_pointer_cast<AnswerTableViewCell>(UIView::self());
    std::weak_ptr<ViewingAnswer> shown = answer_;
    PictureBeingSent::show(imageViewAnswer, answer_->imageWillSend(), [weak, shown] {
      auto cell = weak.lock();
      auto expected = shown.lock();
      return cell && expected && cell->answer_ == expected;
    });
  } else {
    viewAnswerImage->setHidden(true);
    const CGRect f = viewAnswerImage->frame();
    viewAnswerImage->setFrame(CGRectMake(f.origin.x, CGRectGetMaxY(above->frame()), f.size.width, 0));
  }

  // Copies the subview list before removing, because removing a view changes the list being
  // walked.
  for (const auto& old : std::vector<std::shared_ptr<UIView>>(viewAudioPlayer->subviews())) old->removeFromSuperview();
  viewAudioPlayer->setBackgroundColor(std::nullopt);
  const CGFloat imageBottom = CGRectGetMaxY(viewAnswerImage->frame());
  const auto audio = answer && answer->content ? answer->content->audio : nullptr;
  CGRect voice = viewAudioPlayerBackground->frame();
  // The voice area goes kGap below the picture. When audio is disabled, a centred note stands in
  // for the player.
  if (showVoice && audio) {
    viewAudioPlayerBackground->setHidden(false);
    viewAudioPlayerBackground->setFrame(CGRectMake(voice.origin.x, imageBottom + kGap, voice.size.width, kVoiceHeight));
    const CGRect holder = viewAudioPlayer->bounds();
    if (audioEnabled) {
      // Adds a player only while the manager is still alive. Reduced rows leave the player view at
      // its own size.
      if (auto manager = playerManager_.lock()) {
        if (auto player = manager->getAndSavePlayerWithAudio(audio)) {
          if (!reduced_) player->view()->setFrame(CGRectMake(0, 0, holder.size.width, holder.size.height));
          viewAudioPlayer->addSubview(player->view());
        }
      }
    } else {
      auto note = UILabel::create(holder);
      note->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
      note->setText(std::string(kVoiceHiddenText));
      note->setTextColor(ColorExtension::colorWithHex(0x63BAE2, 1));
      note->setFont(UIFont::systemFontOfSize(15));
      note->setTextAlignment(NSTextAlignment::Center);
      note->setBackgroundColor(UIColor::clearColor());
      // The note's blue reads on a dark plate, not on the white card.
      viewAudioPlayer->setBackgroundColor(ColorStyle::readablePlateColor());
      viewAudioPlayer->addSubview(note);
    }
  } else {
    viewAudioPlayerBackground->setHidden(true);
    viewAudioPlayerBackground->setFrame(CGRectMake(voice.origin.x, imageBottom, voice.size.width, 0));
  }

  // Shows an empty time when there is no answer or no latelyTime.
  labelTime->setText(answer ? answer->latelyTime.value_or("") : std::string());
  CGRect time = labelTime->frame();
  time.origin.y = CGRectGetMaxY(viewAudioPlayerBackground->frame()) + kGap;
  time.size.height = kTimeHeight;
  labelTime->setFrame(time);
  // The failure strip takes the time's y; applySendState then shows either the strip or the time.
  CGRect strip = viewSendFail->frame();
  strip.origin.y = time.origin.y;
  viewSendFail->setFrame(strip);
  applySendState(answer_ ? answer_->state() : 0);

  // The mark sits at the time's bottom, and adoptedHeight_ is added to the row only when the
  // answer is adopted.
  CGFloat adopted = 0;
  if (answer && answer->isAdopted) {
    CGRect mark = viewIsAdopted->frame();
    mark.origin.y = CGRectGetMaxY(labelTime->frame());
    viewIsAdopted->setFrame(mark);
    viewIsAdopted->setHidden(false);
    adopted = adoptedHeight_;
  } else {
    viewIsAdopted->setHidden(true);
  }

  // Height is time bottom plus bottom_ plus the mark. For example, with the time bottom at 120,
  // bottom_ at 37 and no mark, the row is 157, the card 152 and the 37-point bar lands at y 115.
  const CGFloat height = CGRectGetMaxY(labelTime->frame()) + bottom_ + adopted;
  CGRect f = frame();
  f.size.height = height;
  setFrame(f);
  CGRect main = viewMain->frame();
  main.size.height = height - 5;
  viewMain->setFrame(main);
  CGRect bar = viewButtonBar->frame();
  bar.origin.y = main.size.height - bar.size.height;
  viewButtonBar->setFrame(bar);
  return height;
}

// A failed state shows the resend link and a rejected one the reedit link. Both hide the time;
// every other state shows the time and hides the strip.
void AnswerTableViewCell::applySendState(std::int64_t state) {
  const bool failed = state == ViewingAnswer::kStateFailed;
  const bool rejected = state == ViewingAnswer::kStateRejected;
  viewSendFail->setHidden(!(failed || rejected));
  labelResend->setHidden(!failed);
  labelReedit->setHidden(!rejected);
  labelTime->setHidden(failed || rejected);
}

// The full rows reserve kBarHeight at the bottom for the button bar.
CGFloat AnswerTableViewCell::calHeightByViewingAnswer(const ViewingAnswer& viewing, bool applyForBest) {
  (void)applyForBest;
  return heightByViewingAnswer(viewing, kBarHeight, kAdoptedHeight);
}

// After this call, the bar is hidden, the adopt, praise and comment actions return early, button
// setup is skipped, and the player keeps its own frame.
void AnswerTableViewCell::setReduced(CGFloat bottom, CGFloat adoptedHeight) {
  reduced_ = true;
  bottom_ = bottom;
  adoptedHeight_ = adoptedHeight;
  viewButtonBar->setHidden(true);
}

// Mirrors layoutBelow, using only a throwaway text view to measure the text, and returns 0 with no
// user answer. Text with a picture adds kGap + kPictureSide; a picture without text adds
// kPictureSide alone. Audio counts whenever it is present, so a change to one routine needs the
// same change in the other.
CGFloat AnswerTableViewCell::heightByViewingAnswer(const ViewingAnswer& viewing, CGFloat bottom, CGFloat adoptedHeight) {
  const auto& answer = viewing.userAnswer();
  if (!answer) return 0;
  const bool picture = !answerPhoto(*answer).empty() || viewing.imageWillSend();
  const std::string& text = answerText(*answer);
  CGFloat height;
  if (!text.empty()) {
    auto measure = KXRemixView::create(CGRectMake(0, 0, screenWidth() - kTextInset, 16));
    measure->setFont(UIFont::systemFontOfSize(kTextFontSize));
    measure->setText(text);
    height = measure->calTextHeight() + kTextTop + (picture ? kGap + kPictureSide : 0);
  } else {
    height = kTextTop + (picture ? kPictureSide : 0);
  }
  if (answer->content && answer->content->audio) height += kGap + kVoiceHeight;
  height += kGap + kTimeHeight + bottom;
  if (answer->isAdopted) height += adoptedHeight;
  return height;
}

// buttonNumber_ picks the bar's background image. An asker with nothing adopted yet sees adopt,
// counting 1 for a type 1 answerer and 2 otherwise. An asker after adoption sees only discuss,
// counting 1. Everyone else sees praise, counting 2.
void AnswerTableViewCell::setButtonStateWithButtonNumber() {
  const auto answer = answer_ ? answer_->userAnswer() : nullptr;
  if (!answer) return;
  buttonNumber_ = 1;
  buttonComment->setHidden(false);
  buttonAdopt->setHidden(true);
  buttonPraise->setHidden(true);
  const auto& question = answer->question;
  const bool asker = question && viewerIs(question->proposer);
  if (asker) {
    if (question->adoptCnt <= 0) {
      buttonAdopt->setHidden(false);
      buttonNumber_ = answer->answerer && answer->answerer->type == 1 ? 1 : 2;
    }
  } else {
    buttonPraise->setHidden(false);
    buttonNumber_ = 2;
    const auto& praise = answer->praise;
    const bool mine = viewerIs(answer->answerer);
    // Shown as praised for someone else's answer when praising is disabled or was just done.
    showPraised(!mine && praise && (!praise->isEnablePraise || praise->isNewPraise));
    const std::int64_t count = praise ? praise->praiseCnt : 0;
    buttonPraise->setTitle(count >= 1 ? std::to_string(count) : std::string(kPraiseTitle), UIControlStateNormal);
  }
  imageViewButtonGroupBackground->setImage(
      UIImage::imageNamed("image_answer_buttongroup_background_" + std::to_string(buttonNumber_)));

  // Two visible buttons share the bar, also a teacher's answer's adopt
  // button with the discuss button (the bar's picture still counts one),
  // so that neither covers the other.
  const CGFloat width = screenWidth() - 10;
  // Discuss takes the right half whenever adopt or praise shows, and the full width otherwise.
  const bool twoShown = !buttonAdopt->isHidden() || !buttonPraise->isHidden();
  for (const auto& left : {buttonAdopt, buttonPraise}) {
    const CGRect f = left->frame();
    left->setFrame(CGRectMake(f.origin.x, f.origin.y, width / 2, f.size.height));
  }
  const CGRect c = buttonComment->frame();
  buttonComment->setFrame(twoShown ? CGRectMake(width / 2, c.origin.y, width / 2, c.size.height)
                                   : CGRectMake(0, 0, width, c.size.height));
}

void AnswerTableViewCell::showPraised(bool praised) {
  buttonPraise->setImage(UIImage::imageNamed(praised ? "button_answer_praise_highlighted" : "button_answer_praise"),
                         UIControlStateNormal);
  buttonPraise->setTitleColor(praised ? ColorStyle::answerViewSwitchBarGreenColor()
                                      : ColorStyle::answerViewPraiseCountGrayColor(),
                              UIControlStateNormal);
}

void AnswerTableViewCell::disableCopyIfNeed() {
  const auto answer = answer_ ? answer_->userAnswer() : nullptr;
  const bool mayCopy =
      answer && (viewerIs(answer->answerer) || (answer->question && viewerIs(answer->question->proposer)));
  labelAnswerContent->setCopyEnabled(mayCopy);
}

// Ignored in reduced rows. The answer passed on may be null.
void AnswerTableViewCell::actionButtonAdopt(UIControl& sender) {
  (void)sender;
  if (reduced_) return;
  const auto answer = answer_ ? answer_->userAnswer() : nullptr;
  if (auto d = delegate_.lock()) d->answerTableViewCellAnswerWillBeAdopted(*this, answer);
}

// Logged-out viewers get a toast. For someone else's answer, a missing, disabled or just-used
// praise stops here. The viewer's own answer reaches the delegate with no local change. Otherwise
// the count shows one more and isNewPraise blocks a second tap.
void AnswerTableViewCell::actionButtonPraise(UIControl& sender) {
  (void)sender;
  if (reduced_) return;
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    KXToast::makeToast(kNoPraiseWhenLoggedOut, 0);
    return;
  }
  const auto answer = answer_ ? answer_->userAnswer() : nullptr;
  if (!answer) return;
  const bool mine = viewerIs(answer->answerer);
  const auto& praise = answer->praise;
  if (!mine && (!praise || !praise->isEnablePraise || praise->isNewPraise)) return;
  if (auto d = delegate_.lock()) d->answerTableViewCellAnswerWillBePraised(*this, answer);
  if (mine || !praise) return;
  showPraised(true);
  buttonPraise->setTitle(std::to_string(praise->praiseCnt + 1), UIControlStateNormal);
  praise->isNewPraise = true;
}

// Passes the answerer, or null when there is none.
void AnswerTableViewCell::onButtonUser(UIControl& sender) {
  (void)sender;
  const auto answer = answer_ ? answer_->userAnswer() : nullptr;
  if (auto d = delegate_.lock()) d->answerTableViewCell(*this, answer ? answer->answerer : nullptr);
}

// Ignored while the answer is sending, failed or rejected, as well as in reduced rows.
void AnswerTableViewCell::onButtonComment(UIControl& sender) {
  (void)sender;
  if (reduced_ || !answer_) return;
  const std::int64_t state = answer_->state();
  if (state == ViewingAnswer::kStateSending || state == ViewingAnswer::kStateFailed ||
      state == ViewingAnswer::kStateRejected) {
    return;
  }
  if (auto d = delegate_.lock()) d->answerTableViewCellAnswerWillBeComment(*this, answer_->userAnswer());
}

// Acts only in the Began state, so one press gives one report.
void AnswerTableViewCell::handleLongPress(UIGestureRecognizer& recognizer) {
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = delegate_.lock()) d->answerTableViewCellDidLongPress(*this);
}

// Passes the shown picture with the photo URL, which may be absent, and formula false.
void AnswerTableViewCell::onTapImageView(UIGestureRecognizer& recognizer) {
  (void)recognizer;
  const auto answer = answer_ ? answer_->userAnswer() : nullptr;
  std::optional<std::string> url;
  if (answer && answer->content) url = answer->content->photoURL;
  if (auto d = delegate_.lock()) d->answerTableViewCell(*this, imageViewAnswer->image(), url, false);
}

// An image inside the text is passed with no URL and formula true.
void AnswerTableViewCell::remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) {
  (void)view;
  if (auto d = delegate_.lock()) d->answerTableViewCell(*this, image ? image->image : nullptr, std::nullopt, true);
}

// Updates the strip at once, then asks the delegate to reload the row.
void AnswerTableViewCell::viewingAnswerStateDidChange(ViewingAnswer& answer) {
  applySendState(answer.state());
  if (auto d = delegate_.lock()) d->answerTableViewCellNeedReloading(*this);
}

}  // namespace kelvo
