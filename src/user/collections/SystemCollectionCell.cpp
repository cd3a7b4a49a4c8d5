/*
 * Builds the question-bank collection row in code under its interface name, fills it from a
 * question, and measures its height the same way. The registered builder makes a white card inset
 * 5 points inside a 110-point row, with a background image, a subject label and a more button,
 * then calls awakeFromNib. awakeFromNib adds the question text view and wires the more button and
 * a long press. setCellData resizes the row and card from the text's measured height, and
 * getCellHeight measures a fresh text view set up identically, so the table's heights match the
 * laid-out rows.
 */
#include "user/collections/SystemCollectionCell.h"

#include "foundation/style/ColorStyle.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/SystemQuestion.h"
#include "qa/subject/Subject.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Gap between the row edge and the card on every side; the card's height is always the row height
// minus twice this.
constexpr CGFloat kBankCardInset = 5;

// Widths follow the main screen, not the table, so the row's layout and getCellHeight's measuring
// use the same width.
CGFloat bankRowScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The text starts 10 points in and stops 20 points short of the screen's right edge, 17 points
// tall before autoresize grows it; on a 375-point screen it is 345 wide.
CGRect bankTextFrame() { return CGRectMake(10, SystemCollectionCell::kTextTop, bankRowScreenWidth() - 30, 17); }

// Shared by the row and by getCellHeight so both lay out text with the same width, font, colour
// and line cap.
std::shared_ptr<KXRemixView> makeBankTextView() {
  auto view = KXRemixView::create(bankTextFrame());
  view->setContentMode(UIViewContentMode::Center);
  view->setFont(UIFont::systemFontOfSize(SystemCollectionCell::kFontSize));
  view->setTextColor(UIColor::colorWithWhite(22.0 / 255.0, 1));
  view->setBackgroundColor(UIColor::clearColor());
  view->setMaxLineNumber(SystemCollectionCell::kMaxLines);
  view->setIsAutoResize(true);
  return view;
}

// Worked example: text measured 36 tall gives 36 + 10 + 40 + 10 = 96; no text gives 60.
CGFloat bankRowHeight(CGFloat textHeight) { return textHeight + 10 + SystemCollectionCell::kTextTop + 10; }

}  // namespace

SystemCollectionCell::SystemCollectionCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXCommonCell(style, std::move(reuseIdentifier)) {}

SystemCollectionCell::~SystemCollectionCell() = default;

void SystemCollectionCell::registerNib() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    const CGFloat w = bankRowScreenWidth();
    auto cell = UIView::make<SystemCollectionCell>(CGRectMake(0, 0, w, 110));
    cell->setBackgroundColor(UIColor::clearColor());
    // The card is 100 tall in a 110-point row, leaving 5 above and below; setCellData later sets
    // its height explicitly.
    auto card = UIView::create(CGRectMake(kBankCardInset, kBankCardInset, w - 2 * kBankCardInset, 100));
    card->setBackgroundColor(UIColor::whiteColor());
    card->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    cell->contentView()->addSubview(card);
    cell->contentBackView = card;
    cell->imageViewBackground = UIImageView::create(card->bounds());
    cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    card->addSubview(cell->imageViewBackground);
    cell->subjectLabel = UILabel::create(CGRectMake(10, 8, 200, 17));
    cell->subjectLabel->setFont(UIFont::systemFontOfSize(13));
    cell->subjectLabel->setTextColor(UIColor::colorWithRed(0.24, 0.55, 0.8, 1));
    card->addSubview(cell->subjectLabel);
    // The button sits at the card's right edge: its x is the card's width minus the button's 40.
    cell->buttonMore = UIButton::create(CGRectMake(w - 2 * kBankCardInset - 40, 0, 40, 30));
    cell->buttonMore->setTitle(std::string("▼"), UIControlStateNormal);
    cell->buttonMore->setTitleColor(ColorStyle::readableGrayColor(), UIControlStateNormal);
    card->addSubview(cell->buttonMore);
    // Runs only after the outlets are set, since awakeFromNib adds the text view to
    // contentBackView and wires buttonMore.
    cell->awakeFromNib();
    return {cell};
  });
  // Binds these selector-style names to the member functions they stand for.
  nameScreenActions("SystemCollectionCell",
                    screenAction("onClickButtonMore:", &SystemCollectionCell::onClickButtonMore),
                    screenAction("handleLongPress:", &SystemCollectionCell::handleLongPress));
}

void SystemCollectionCell::awakeFromNib() {
  KXCommonCell::awakeFromNib();
  auto self = std::static_pointer_cast<SystemCollectionCell>(this->self());
  remixQuestionContent = makeBankTextView();
  contentBackView->addSubview(remixQuestionContent);
  addScreenAction(*buttonMore, self, &SystemCollectionCell::onClickButtonMore, UIControlEventTouchUpInside);
  auto longPress = UILongPressGestureRecognizer::create();
  addScreenAction(*longPress, self, &SystemCollectionCell::handleLongPress);
  contentView()->addGestureRecognizer(longPress);
  setExclusiveTouch(true);
}

void SystemCollectionCell::setCellData(const std::shared_ptr<SystemQuestion>& question) {
  question_ = question;
  const auto& subject = question ? question->subject : nullptr;
  subjectLabel->setText(subject ? subject->gradeName + subject->courseName : std::string());
  remixQuestionContent->setFrame(bankTextFrame());
  // A null question clears the text.
  remixQuestionContent->setText(question ? question->question : std::nullopt);
  CGRect r = frame();
  // Read after setText, once autoresize has sized the text view, so the row grows with the text.
  r.size.height = bankRowHeight(remixQuestionContent->frame().size.height);
  setFrame(r);
  CGRect card = contentBackView->frame();
  // Keeps the 5-point inset above and below the card.
  card.size.height = r.size.height - 2 * kBankCardInset;
  contentBackView->setFrame(card);
}

void SystemCollectionCell::handleLongPress(UIGestureRecognizer& recognizer) {
  // A long press reports several states; only Began asks, so one press opens one menu.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = delegate_.lock()) d->systemCollectionCellDidLongPress(*this);
}

void SystemCollectionCell::onClickButtonMore(UIControl&) {
  if (auto d = delegate_.lock()) d->systemCollectionCellDidLongPress(*this);
}

CGFloat SystemCollectionCell::getCellHeight(const SystemQuestion& question) {
  // No text skips the measuring view entirely and gives the 60-point minimum.
  if (!question.question || question.question->empty()) return bankRowHeight(0);
  auto view = makeBankTextView();
  view->setText(question.question);
  // Must stay in step with setCellData's layout, or rows and their reported heights differ.
  return bankRowHeight(view->calTextHeight());
}

}  // namespace kelvo
