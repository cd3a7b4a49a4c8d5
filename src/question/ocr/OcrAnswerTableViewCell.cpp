/*
 * Builds the photo-search answer row in code and lays it out from one SystemQuestion.
 * setQuestionId stores the question, its index and count, syncs the top view and calls
 * updateContent. updateContent stacks the non-empty sections and places the reject button below
 * them, while getHeightWithOcrQuestion estimates a row height from a question without a cell.
 * Swipes and top-view taps both end in the delegate's ocrAnswerTableViewCell with the chosen
 * index. The reject button runs the evaluate request, whose result shows a toast and may replace
 * the screen.
 */
#include "question/ocr/OcrAnswerTableViewCell.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/text/KXRemixImage.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UISwipeGestureRecognizer.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/EvaluateOcrAnswerService.h"
#include "question/screen/AnswerViewController.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The content area starts 10 points below the top view of recommendation tabs.
constexpr CGFloat kContentTop = OcrAnswerTopView::kHeight + 10;

std::shared_ptr<UIButton> heading(const std::shared_ptr<UIView>& parent, const std::string& title) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(0, 0, 80, OcrAnswerTableViewCell::kHeadingHeight));
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 182 / 255.0, 1), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(15));
  // Interaction is off, so the heading buttons act only as labels.
  button->setUserInteractionEnabled(false);
  parent->addSubview(button);
  return button;
}

std::shared_ptr<KXRemixView> measuringView() {
  // The cell's three text views are made here as well, so textHeight measures text at the same x,
  // width and font the cell lays it out with.
  auto view = KXRemixView::create(CGRectMake(OcrAnswerTableViewCell::kTextX, 0, OcrAnswerTableViewCell::kTextWidth, 0));
  view->setFont(UIFont::systemFontOfSize(15));
  return view;
}

CGFloat textHeight(const std::string& text) {
  auto view = measuringView();
  view->setText(text);
  return view->calTextHeight();
}

}  // namespace

void OcrAnswerTableViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    auto cell = make<OcrAnswerTableViewCell>(CGRectMake(0, 0, width, 400), UITableViewCellStyle::Default,
                                             std::string(kReuseIdentifier));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->viewContent = UIView::create(CGRectMake(0, kContentTop, width, 0));
    cell->contentView()->addSubview(cell->viewContent);
    cell->buttonQuestion = heading(cell->viewContent, "题目");
    cell->buttonAnswer = heading(cell->viewContent, "答案");
    cell->buttonAnalysis = heading(cell->viewContent, "解析");
    cell->buttonDissatisfy = UIButton::buttonWithType(UIButtonType::Custom);
    // Centred horizontally: on a 375-point-wide screen, x = (375 - 220) / 2 = 77.5. updateContent
    // sets its y later.
    cell->buttonDissatisfy->setFrame(CGRectMake((width - 220) / 2, kContentTop, 220, 40));
    cell->buttonDissatisfy->setTitle(kDissatisfyTitle, UIControlStateNormal);
    cell->buttonDissatisfy->setTitleColor(UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 182 / 255.0, 1),
                                          UIControlStateNormal);
    addScreenAction(*cell->buttonDissatisfy, cell, &OcrAnswerTableViewCell::clickedButtonDissatisfy,
                    UIControlEventTouchUpInside);
    cell->contentView()->addSubview(cell->buttonDissatisfy);
    cell->swipeLeftGestureRecognizer = UISwipeGestureRecognizer::create();
    cell->swipeLeftGestureRecognizer->setDirection(UISwipeGestureRecognizerDirectionLeft);
    cell->swipeRightGestureRecognizer = UISwipeGestureRecognizer::create();
    cell->swipeRightGestureRecognizer->setDirection(UISwipeGestureRecognizerDirectionRight);
    // Both swipes call swipedContentView, which tells them apart by direction.
    for (const auto& swipe : {cell->swipeLeftGestureRecognizer, cell->swipeRightGestureRecognizer}) {
      addScreenAction(*swipe, cell, &OcrAnswerTableViewCell::swipedContentView);
      cell->contentView()->addGestureRecognizer(swipe);
    }
    cell->awakeFromNib();
    return {cell};
  });
  nameScreenActions("OcrAnswerTableViewCell",
                    screenAction("clickedButtonDissatisfy:", &OcrAnswerTableViewCell::clickedButtonDissatisfy),
                    screenAction("swipedContentView:", &OcrAnswerTableViewCell::swipedContentView));
}

OcrAnswerTableViewCell::~OcrAnswerTableViewCell() {
  // Stops the evaluate request started with this cell as owner.
  EvaluateOcrAnswerService::getInstance()->stopEvaluateOcrAnswerServiceService(this);
}

void OcrAnswerTableViewCell::awakeFromNib() {
  KXCommonCell::awakeFromNib();
  // The cell's own shared pointer becomes the delegate of each text view and of the top view.
  auto self = std::static_pointer_cast<OcrAnswerTableViewCell>(UIView::self());
  for (auto* slot : {&remixViewQuestion, &remixViewAnswer, &remixViewAnalysis}) {
    *slot = measuringView();
    (*slot)->setIsAutoResize(true);
    (*slot)->setDelegate(self);
    viewContent->addSubview(*slot);
  }
  topView = OcrAnswerTopView::ocrAnswerTopView();
  // The top view can be missing if its interface file yields none, and swipes and setQuestionId
  // check for that.
  if (topView) {
    topView->setDelegate(self);
    contentView()->addSubview(topView);
  }
}

void OcrAnswerTableViewCell::setQuestionId(const std::string& questionId,
                                           const std::shared_ptr<SystemQuestion>& question, std::int64_t index,
                                           std::int64_t count, const std::shared_ptr<UIViewController>& viewController,
                                           const std::shared_ptr<OcrAnswerCellDelegate>& delegate) {
  delegate_ = delegate;
  questionId_ = questionId;
  ocrQuestion_ = question;
  ocrQuestionIndex_ = index;
  ocrQuestionCount_ = count;
  viewController_ = viewController;
  if (topView) {
    topView->setQuestionCount(count);
    // Moved without animation and with an empty callback; the top view ignores an index outside
    // the count.
    topView->setHeightlightQuestionIndex(index, false, [] {});
  }
  updateContent();
}

void OcrAnswerTableViewCell::updateContent() {
  const std::string texts[] = {ocrQuestion_ ? ocrQuestion_->questionString() : std::string(),
                               ocrQuestion_ ? ocrQuestion_->answerString() : std::string(),
                               ocrQuestion_ ? ocrQuestion_->analysis.value_or("") : std::string()};
  const std::shared_ptr<UIButton> headings[] = {buttonQuestion, buttonAnswer, buttonAnalysis};
  const std::shared_ptr<KXRemixView> views[] = {remixViewQuestion, remixViewAnswer, remixViewAnalysis};
  CGFloat y = 0;
  // Each section is hidden first and shown only when it has text. Example: question text 60 high,
  // empty answer and analysis 40 high give the question heading at y 0, its text at 35, the
  // analysis heading at 95 and its text at 130, so y ends at 170.
  for (int i = 0; i < 3; ++i) {
    headings[i]->setHidden(true);
    views[i]->setHidden(true);
    if (texts[i].empty()) continue;
    headings[i]->setHidden(false);
    views[i]->setHidden(false);
    CGRect h = headings[i]->frame();
    h.origin.y = y;
    headings[i]->setFrame(h);
    views[i]->setText(texts[i]);
    const CGFloat height = views[i]->calTextHeight();
    CGRect v = views[i]->frame();
    v.origin.y = y + h.size.height;
    v.size.height = height;
    views[i]->setFrame(v);
    y += h.size.height + height;
  }
  CGRect content = viewContent->frame();
  content.size.height = y;
  viewContent->setFrame(content);
  CGRect button = buttonDissatisfy->frame();
  button.origin.y = CGRectGetMaxY(content);
  buttonDissatisfy->setFrame(button);
  CGRect f = frame();
  // The row ends 130 points below the reject button's bottom; in the example above that is
  // kContentTop + 170 + 40 + 130.
  f.size.height = CGRectGetMaxY(button) + 60 + 70;
  setFrame(f);
}

// Static, so row heights can be computed before any cell exists, using fresh measuring views.
// Example: question text 50, answer 20 and no analysis give 50 + 95 = 145, then + 35 + 20 = 200,
// then + 112 = 312.
CGFloat OcrAnswerTableViewCell::getHeightWithOcrQuestion(const std::shared_ptr<SystemQuestion>& question) {
  const std::string questionText = question ? question->questionString() : std::string();
  const std::string answer = question ? question->answerString() : std::string();
  const std::string analysis = question ? question->analysis.value_or("") : std::string();
  CGFloat h = questionText.empty() ? 60 : textHeight(questionText) + 95;
  if (!answer.empty()) h += kHeadingHeight + textHeight(answer);
  if (!analysis.empty()) h += kHeadingHeight + textHeight(analysis);
  return h + 112;
}

void OcrAnswerTableViewCell::swipedContentView(UIGestureRecognizer& recognizer) {
  const auto* swipe = dynamic_cast<UISwipeGestureRecognizer*>(&recognizer);
  if (!swipe || !topView) return;
  // A left swipe steps to the next recommendation and a right swipe to the previous one. At index
  // 2 of 3, a left swipe gives 3, which the bound check drops.
  const std::int64_t index =
      ocrQuestionIndex_ + (swipe->direction() == UISwipeGestureRecognizerDirectionLeft ? 1 : -1);
  if (index < 0 || index >= ocrQuestionCount_) return;
  std::weak_ptr<OcrAnswerTableViewCell> weak = std::static_pointer_cast<OcrAnswerTableViewCell>(UIView::self());
  // The delegate hears of the new index only after the bar finishes sliding. It hears nothing if
  // the cell is gone or the top view rejects the index.
  topView->setHeightlightQuestionIndex(index, true, [weak, index] {
    auto cell = weak.lock();
    if (!cell) return;
    if (auto delegate = cell->delegate_.lock()) delegate->ocrAnswerTableViewCell(*cell, index);
  });
}

void OcrAnswerTableViewCell::ocrAnswerTopView(OcrAnswerTopView&, std::int64_t index) {
  // A tab tap is only passed on; ocrQuestionIndex_ changes only when setQuestionId is called
  // again.
  if (auto delegate = delegate_.lock()) delegate->ocrAnswerTableViewCell(*this, index);
}

void OcrAnswerTableViewCell::remixViewDidTaped(KXRemixView&, const std::shared_ptr<KXRemixImage>& image) {
  auto owner = viewController_.lock();
  if (!owner) return;
  // Opens the tapped picture with no URL; a tap without an image passes a null image.
  ImagePreView::imagePreViewWithImageURL(std::nullopt, owner, image ? image->image : nullptr)->showRealImage();
}

void OcrAnswerTableViewCell::clickedButtonDissatisfy(UIControl&) {
  // Without a recommendation nothing is sent, and a toast asks the user to retry.
  if (!ocrQuestion_) {
    KXToast::makeToast(kEmptyToast, 1);
    return;
  }
  auto loading = KXLoadingView::initWithTitle(kWaitingTitle);
  loading->show();
  loadingView_ = loading;
  std::weak_ptr<OcrAnswerTableViewCell> weak = std::static_pointer_cast<OcrAnswerTableViewCell>(UIView::self());
  // The callback holds the cell weakly, so a result that arrives after the cell is gone is
  // dropped. Success needs a result whose code is 0.
  EvaluateOcrAnswerService::getInstance()->startEvaluateOcrAnswerService(
      UIView::self(), questionId_, ocrQuestion_->questionId.value_or(""), false,
      [weak](const std::shared_ptr<ServiceResultObject>& result, std::int64_t) {
        if (auto cell = weak.lock()) cell->didEvaluate(result && result->code == 0, result ? result->detail.value_or("") : "");
      });
}

void OcrAnswerTableViewCell::didEvaluate(bool success, const std::string& detail) {
  if (auto loading = loadingView_.lock()) loading->dismiss();
  // Cleared whether or not the view still existed, so loadingView() is empty after each result.
  loadingView_.reset();
  if (!success) {
    KXToast::makeToast(detail, 1);
    return;
  }
  KXToast::makeToast(kRejectedToast, 1);
  // The new screen gets a fresh question carrying only the current questionId.
  auto question = std::make_shared<UserQuestion>();
  question->questionId = questionId_;
  if (auto owner = viewController_.lock()) AnswerViewController::replaceWithAnswerScreen(*owner, question, true);
}

}  // namespace kelvo
