/*
 * Builds the question card in code and drives it through one question. setPractice resets the
 * layout, adds one option view per option and starts the stem page. Each measurement (the stem
 * through webView and resizeWebViewFrame, each option through practiceOptionViewDidLoadFinished,
 * the analysis panel through its delegate calls) moves the views below it by the change, grows the
 * card by the same amount and reports the resize; callbackWhenFinished then checks whether every
 * page is done. The one button switches between commit, next and retry, and the choices kept in
 * lastChosenOptionViews_ are judged on commit.
 */
#include "daily/view/PracticeQuestionView.h"

#include <algorithm>
#include <string>
#include <variant>

#include "analytics/KXUMSAgent.h"
#include "kit/text/MarkupPage.h"
#include "kit/view/ViewFrame.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWebView.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kCardWidth = 320;
// The content column starts 20 points in and is 280 wide, leaving 20 on the right of the 320-point
// card.
constexpr CGFloat kInnerLeft = 20;
constexpr CGFloat kInnerWidth = 280;
constexpr CGFloat kButtonHeight = 40;
// Below the analysis panel's top: the button's height and this much.
constexpr CGFloat kBelowAnalysis = 55;

// Shifts a view down by dy (up when negative) and keeps its height; the resize handlers use it to
// push everything below a page that grew.
void moveBy(UIView& view, CGFloat dy) { ViewFrame::setY(view, view.frame().origin.y + dy); }
CGFloat bottomOf(const UIView& view) { return view.frame().origin.y + view.frame().size.height; }

// One face of the mascot: its picture and what it says.
std::shared_ptr<UIView> mascotFace(const char* picture, const char* words, UIColor colour) {
  // A 280 by 56 face: the 37 by 55 picture at the left and the words 47 points in, filling the
  // remaining 233.
  auto face = UIView::create(CGRectMake(0, 0, kInnerWidth, 56));
  auto image = UIImageView::create(CGRectMake(0, 0, 37, 55));
  image->setImage(UIImage::imageNamed(picture));
  face->addSubview(image);
  auto said = UILabel::create(CGRectMake(47, 18, kInnerWidth - 47, 20));
  said->setText(std::string(words));
  said->setFont(UIFont::systemFontOfSize(14));
  said->setTextColor(colour);
  face->addSubview(said);
  return face;
}

// The interface file: the card's background, the participation line, the
// stem page with its loading label, the mascot, the options, the analysis
// (in a view of its own under the options) and the button at the bottom.
NibObjects buildPracticeQuestion(const std::shared_ptr<KVCObject>&) {
  // The starting frames chain together: the stem and loading label share y 32, the label ends at
  // 62, the mascot sits 10 below at 72, and the options sit 5 below the 56-high mascot at 133.
  // setPractice computes the same positions again.
  auto card = UIView::make<PracticeQuestionView>(CGRectMake(0, 0, kCardWidth, 400));
  card->setBackgroundColor(UIColor::clearColor());
  card->imageViewBackground = UIImageView::create(CGRectMake(10, 0, 300, 400));
  card->imageViewBackground->setBackgroundColor(UIColor::whiteColor());
  card->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  card->addSubview(card->imageViewBackground);
  card->contentView = UIView::create(CGRectMake(kInnerLeft, 0, kInnerWidth, 400));
  card->contentView->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  card->addSubview(card->contentView);
  card->labelAd = UILabel::create(CGRectMake(kInnerLeft, 8, kInnerWidth, 20));
  card->labelAd->setFont(UIFont::systemFontOfSize(12));
  card->labelAd->setTextColor(UIColor::grayColor());
  card->addSubview(card->labelAd);
  card->labelLoading = UILabel::create(CGRectMake(kInnerLeft, 32, kInnerWidth, 30));
  card->labelLoading->setText(std::string("加载中……"));
  card->labelLoading->setFont(UIFont::systemFontOfSize(14));
  card->labelLoading->setTextColor(UIColor::grayColor());
  card->addSubview(card->labelLoading);
  // One point high until measured; resizeWebViewFrame treats the loading label's 30 points as the
  // space the stem held.
  card->webViewQuestion = UIWebView::create(CGRectMake(kInnerLeft, 32, kInnerWidth, 1));
  card->addSubview(card->webViewQuestion);
  card->viewKelvito = UIView::create(CGRectMake(kInnerLeft, 72, kInnerWidth, 56));
  card->viewKelvitoNormal = mascotFace("image_kelvito_jump_0", "Kelvito等你来挑战！", UIColor::darkGrayColor());
  card->viewKelvitoCorrect = mascotFace("image_kelvito_jump_4", "答对了，真棒！", UIColor::colorWithRed(0.2, 0.6, 0.2, 1));
  card->viewKelvitoWrong = mascotFace("image_kelvito_jump_7", "答错了，看看解析吧", UIColor::colorWithRed(0.85, 0.2, 0.2, 1));
  for (const auto& face : {card->viewKelvitoNormal, card->viewKelvitoCorrect, card->viewKelvitoWrong}) {
    card->viewKelvito->addSubview(face);
  }
  card->addSubview(card->viewKelvito);
  card->optionContentView = UIView::create(CGRectMake(kInnerLeft, 133, kInnerWidth, 0));
  card->addSubview(card->optionContentView);
  // The top margin is the flexible one, so the button keeps 15 points above the card's bottom: at
  // 400 high it sits at y 345, and each growBy carries it down.
  card->button = UIButton::create(CGRectMake(kInnerLeft, 400 - kBelowAnalysis, kInnerWidth, kButtonHeight));
  card->button->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
  // An orange the white titles read on.
  card->button->setBackgroundColor(UIColor::colorWithRed(0.8, 0.43, 0.04, 1));
  card->button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  card->button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
  card->addSubview(card->button);
  card->awakeFromNib();
  return {card};
}

template <typename T>
std::shared_ptr<T> firstOf(const NibObjects& objects) {
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
}

}  // namespace

void PracticeQuestionView::registerNib() {
  nameScreenActions("PracticeQuestionView",
                    screenAction("commitButtonPressed:", &PracticeQuestionView::commitButtonPressed),
                    screenAction("retryButtonPressed:", &PracticeQuestionView::retryButtonPressed),
                    screenAction("nextButtonPressed:", &PracticeQuestionView::nextButtonPressed));
  UINib::registerBuilder(kName, buildPracticeQuestion);
  PracticeOptionView::registerNib();
  PracticeAnalysisView::registerNib();
}

PracticeQuestionView::~PracticeQuestionView() {
  // Leaves the stem view with no delegate pointing at this card.
  if (webViewQuestion) webViewQuestion->setDelegate(nullptr);
}

void PracticeQuestionView::awakeFromNib() {
  auto self = sharedFromThisAs<PracticeQuestionView>();
  if (auto picture = UIImage::imageNamed("image_practice_card_background")) {
    imageViewBackground->setImage(picture->resizableImageWithCapInsets(UIEdgeInsetsMake(19, 10, 18, 10)));
  }
  MarkupPage::prepareView(*webViewQuestion, self);
  // The panel goes into contentView, whose height follows the card, not onto the card itself.
  if (auto panel = firstOf<PracticeAnalysisView>(loadNibNamed(PracticeAnalysisView::kName, self))) {
    viewAnalysis = panel;
    contentView->addSubview(panel);
    panel->setDelegate(self);
  }
  optionsViews_.clear();
  lastChosenOptionViews_.clear();
  isQuestionLoadFinished_ = false;
}

void PracticeQuestionView::setButton(const char* title, Action action) {
  // Removing the card's previous target first leaves exactly one action on the button, so commit,
  // next and retry never fire together.
  button->removeTarget(this, UIControlEventTouchUpInside);
  button->setTitle(std::string(title), UIControlStateNormal);
  addScreenAction(*button, sharedFromThisAs<PracticeQuestionView>(), action, UIControlEventTouchUpInside);
}

void PracticeQuestionView::growBy(CGFloat delta) { ViewFrame::setHeight(*this, frame().size.height + delta); }

void PracticeQuestionView::notifyResize() {
  if (auto d = delegate_.lock()) d->practiceQuestionViewDidResize(*this);
}

std::vector<std::int64_t> PracticeQuestionView::answerNumbers() const {
  std::vector<std::int64_t> numbers;
  if (!practice_ || !practice_->answer) return numbers;
  // Only integer entries of the answer count as option numbers; entries of any other kind are
  // skipped. The list is empty without a practice or an answer.
  for (const auto& content : practice_->answer->contents) {
    if (const auto* number = std::get_if<std::int64_t>(&content)) numbers.push_back(*number);
  }
  return numbers;
}

void PracticeQuestionView::setPractice(const std::shared_ptr<Practice>& practice) {
  practice_ = practice;
  if (!practice) return;
  auto self = sharedFromThisAs<PracticeQuestionView>();
  // A count of zero or less keeps the figure from the previous question.
  if (practice->userCount > 0) userCount_ = practice->userCount;
  labelAd->setText(std::to_string(userCount_) + "人参与了挑战");

  // Back to the unmeasured state: a 1-point stem over the visible loading label, the mascot 10
  // below that label, and only the neutral face shown.
  ViewFrame::setHeight(*webViewQuestion, 1);
  labelLoading->setHidden(false);
  ViewFrame::setY(*viewKelvito, bottomOf(*labelLoading) + 10);
  viewKelvito->setHidden(false);
  viewKelvitoNormal->setHidden(false);
  viewKelvitoCorrect->setHidden(true);
  viewKelvitoWrong->setHidden(true);
  optionContentView->setHidden(false);

  for (const auto& old : optionsViews_) old->removeFromSuperview();
  optionsViews_.clear();
  lastChosenOptionViews_.clear();
  const auto answers = answerNumbers();
  const std::size_t count = practice->options ? practice->options->contents.size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    // An option whose interface file yields nothing is skipped, but later options still take their
    // numbers from i, so each number stays tied to its option content.
    auto option = firstOf<PracticeOptionView>(loadNibNamed(PracticeOptionView::kName, self));
    if (!option) continue;
    option->setDelegate(self);
    const auto number = static_cast<std::int64_t>(i + 1);
    optionContentView->addSubview(option);
    optionsViews_.push_back(option);
    // Placed 52 apart (the 42 minimum height plus the 10 gap) until each option reports its
    // measured height.
    ViewFrame::setY(*option, static_cast<CGFloat>(i) * kOptionPitch);
    option->setAnswer(practice->options->contents[i], number,
                      std::find(answers.begin(), answers.end(), number) != answers.end());
  }
  const auto n = static_cast<CGFloat>(count);
  ViewFrame::setY(*optionContentView, bottomOf(*viewKelvito) + 5);
  // Matches the placement: three options give 3 × 42 + 2 × 10 = 146, the last one ending at 2 × 52
  // + 42.
  ViewFrame::setHeight(*optionContentView, count == 0 ? 0 : n * PracticeOptionView::kMinimumHeight + (n - 1) * kOptionGap);

  viewAnalysis->rollUp();
  ViewFrame::setY(*viewAnalysis, bottomOf(*optionContentView) + 5);
  viewAnalysis->setAnalysis(practice->analysis ? practice->analysis->content : nullptr);
  viewAnalysis->setHidden(true);

  isQuestionLoadFinished_ = false;
  const std::string stem = practice->content && practice->content->text ? *practice->content->text : std::string();
  page_.load(*webViewQuestion, MarkupPage::pageWithMarkup(stem));

  // The button rides on the card's bottom, so this leaves it 40 below the analysis top. For
  // example, three unmeasured options ending at 279 put the analysis at 284 and make the card 379
  // high, with the button at 324.
  ViewFrame::setHeight(*this, viewAnalysis->frame().origin.y + button->frame().size.height + kBelowAnalysis);
  setButton(kCommitTitle, &PracticeQuestionView::commitButtonPressed);
}

void PracticeQuestionView::setNoQuestion(const std::string& text) {
  practice_.reset();
  ViewFrame::setHeight(*webViewQuestion, 1);
  for (const auto& old : optionsViews_) old->removeFromSuperview();
  optionsViews_.clear();
  lastChosenOptionViews_.clear();
  optionContentView->setHidden(true);
  labelLoading->setHidden(true);
  viewKelvito->setHidden(true);

  viewAnalysis->rollUp();
  ViewFrame::setY(*viewAnalysis, bottomOf(*webViewQuestion) + 5);
  viewAnalysis->setHidden(true);

  // The failure text is ours: no blanks to open.
  page_.load(*webViewQuestion, MarkupPage::pageWithMarkup(text, false));
  isQuestionLoadFinished_ = false;

  ViewFrame::setHeight(*this, viewAnalysis->frame().origin.y + button->frame().size.height + kBelowAnalysis);
  setButton(kRetryTitle, &PracticeQuestionView::retryButtonPressed);
}

bool PracticeQuestionView::webView(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
  // Only the page's own load may go ahead. The laid-out signal triggers measuring and is refused,
  // so the view stays on its page; every other request is refused.
  switch (page_.decide(request)) {
    case MarkupPageGuard::Decision::kLoadOwnPage:
      return true;
    case MarkupPageGuard::Decision::kLaidOut:
      resizeWebViewFrame();
      return false;
    case MarkupPageGuard::Decision::kRefuse:
      return false;
  }
  return false;
}

void PracticeQuestionView::resizeWebViewFrame() {
  auto self = UIView::self();
  isQuestionLoadFinished_ = true;
  const CGFloat measured = MarkupPage::measure(*webViewQuestion);
  // The space the stem held before: the loading label's height while it shows, otherwise the stem
  // view's last measured height. A first measure of 80 against the label's 30 gives d = 50, and
  // the mascot, options and analysis all move down 50. After setNoQuestion the label is hidden and
  // the stem is 1 high, so old is 1.
  const CGFloat old = labelLoading->isHidden() ? webViewQuestion->frame().size.height : labelLoading->frame().size.height;
  ViewFrame::setHeight(*webViewQuestion, measured);
  const CGFloat d = measured - old;
  moveBy(*viewKelvito, d);
  moveBy(*optionContentView, d);
  moveBy(*viewAnalysis, d);
  growBy(d);
  labelLoading->setHidden(true);
  notifyResize();
  callbackWhenFinished();
}

void PracticeQuestionView::callbackWhenFinished() {
  // all_of is true when there are no options, so such a card waits only on the stem and the
  // analysis. This runs after every measurement, so the delegate hears it again if a page is
  // measured after all were done.
  const bool optionsDone = std::all_of(optionsViews_.begin(), optionsViews_.end(),
                                       [](const auto& option) { return option->isLoadingFinished(); });
  if (!optionsDone || !isQuestionLoadFinished_ || !viewAnalysis->isLoadingFinished()) return;
  if (auto d = delegate_.lock()) d->practiceQuestionViewDidLoadFinished(*this);
}

void PracticeQuestionView::practiceOptionViewDidLoadFinished(PracticeOptionView& view) {
  auto self = UIView::self();
  // The change from the option's current frame: an option 42 high that measures 62 gives d = 20.
  const CGFloat d = view.height() - view.frame().size.height;
  ViewFrame::setHeight(view, view.height());
  // The views after it: index in optionsViews at least its number.
  for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(view.number(), 0)); i < optionsViews_.size();
       ++i) {
    // Option number n sits at index n - 1, so starting at index n moves only the options after it.
    // Option 2 growing by 20 pushes option 3 onward down 20; the max stops a negative number from
    // wrapping.
    moveBy(*optionsViews_[i], d);
  }
  // The container, the analysis below it and the card all take the same change, so the gaps
  // between them are kept.
  ViewFrame::setHeight(*optionContentView, optionContentView->frame().size.height + d);
  moveBy(*viewAnalysis, d);
  growBy(d);
  notifyResize();
  callbackWhenFinished();
}

void PracticeQuestionView::practiceOptionViewDidBeChosen(PracticeOptionView& view) {
  const auto found = std::find_if(optionsViews_.begin(), optionsViews_.end(),
                                  [&view](const auto& option) { return option.get() == &view; });
  if (found == optionsViews_.end()) return;
  const auto tapped = *found;
  // With one answer or none, the options act as radio buttons: the earlier choice is cleared, and
  // the tapped option stays chosen even on a second tap.
  if (answerNumbers().size() <= 1) {
    if (!lastChosenOptionViews_.empty() && lastChosenOptionViews_.front() != tapped) {
      lastChosenOptionViews_.front()->setChosen(false);
    }
    tapped->setChosen(true);
    lastChosenOptionViews_ = {tapped};
    return;
  }
  // The option view marks itself chosen before it tells: whether it was
  // chosen before the tap is whether the card holds it.
  const auto held = std::find(lastChosenOptionViews_.begin(), lastChosenOptionViews_.end(), tapped);
  // With several answers, a second tap on a held option clears it; otherwise the option is added.
  if (held != lastChosenOptionViews_.end()) {
    tapped->setChosen(false);
    lastChosenOptionViews_.erase(held);
  } else {
    tapped->setChosen(true);
    lastChosenOptionViews_.push_back(tapped);
  }
}

void PracticeQuestionView::practiceAnalysisViewContentDidLoadFinished(PracticeAnalysisView& view) {
  auto self = UIView::self();
  if (!view.isHidden()) {
    // rollDown's result is the height the card grows by inside the animation. Only a visible panel
    // rolls down; a hidden one only counts toward finishing.
    UIView::animateWithDuration(kRollSeconds, [this, &view] { growBy(view.rollDown()); });
    notifyResize();
  }
  callbackWhenFinished();
}

void PracticeQuestionView::practiceAnalysisViewContentStateWillChange(PracticeAnalysisView& view, bool shouldRollUp) {
  if (shouldRollUp == view.isRollUp()) return;
  auto self = UIView::self();
  UIView::animateWithDuration(kRollSeconds, [this, &view, shouldRollUp] {
    if (shouldRollUp) {
      // rollUp's result is subtracted, so the card shrinks by the height the panel gave back.
      growBy(-view.rollUp());
    } else {
      growBy(view.rollDown());
    }
  });
  notifyResize();
}

void PracticeQuestionView::commitButtonPressed(UIControl&) {
  auto self = UIView::self();
  const std::int64_t type = practice_ ? practice_->practiceType : 0;
  static constexpr const char* kLevelEvents[] = {"2101", "2102", "2103"};
  // Practice types 1 to 3 log events 2101 to 2103, using the same string as event and label; other
  // types log nothing.
  if (type >= 1 && type <= 3) KXUMSAgent::getInstance()->logEvent(kLevelEvents[type - 1], kLevelEvents[type - 1]);

  for (const auto& option : optionsViews_) {
    // Marks appear on chosen options and on right ones left unchosen, so missed answers show too.
    if (option->isChosen() || option->isCorrect()) option->showResult();
  }
  const auto answers = answerNumbers();
  // The answer is right only when the chosen count equals the answer count and every chosen number
  // is an answer. With answers {1, 3}, choosing 1 and 3 is right and choosing only 1 is wrong; no
  // answers and no choice also count as right.
  bool right = lastChosenOptionViews_.size() == answers.size();
  for (const auto& chosen : lastChosenOptionViews_) {
    right = right && std::find(answers.begin(), answers.end(), chosen->number()) != answers.end();
  }
  viewKelvitoNormal->setHidden(true);
  viewKelvitoCorrect->setHidden(!right);
  viewKelvitoWrong->setHidden(right);
  if (auto d = delegate_.lock()) {
    if (right) {
      d->practiceQuestionViewDidAnswerCorrect(*this);
    } else {
      d->practiceQuestionViewDidAnswerWrong(*this);
    }
  }
  viewAnalysis->setHidden(false);
  // The panel was hidden but already placed under the options, so the card grows by its height
  // before the panel's own button is tapped in code.
  growBy(viewAnalysis->frame().size.height);
  viewAnalysis->button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  setButton(kNextTitle, &PracticeQuestionView::nextButtonPressed);
}

void PracticeQuestionView::nextButtonPressed(UIControl&) {
  auto self = UIView::self();
  if (auto d = delegate_.lock()) d->practiceQuestionViewNeedToNext(*this);
  setButton(kCommitTitle, &PracticeQuestionView::commitButtonPressed);
}

void PracticeQuestionView::retryButtonPressed(UIControl&) {
  auto self = UIView::self();
  if (auto d = delegate_.lock()) d->practiceQuestionViewWillTryToReload(*this);
  setButton(kCommitTitle, &PracticeQuestionView::commitButtonPressed);
}

}  // namespace kelvo
