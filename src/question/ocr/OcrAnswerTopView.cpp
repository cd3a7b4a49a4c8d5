/*
 * Builds the bar of recommendation tabs in code, each tab tagged with its index, with a green bar
 * under the highlighted one. questionCount_ limits which tabs show and get recoloured, and
 * heightlightQuestionIndex_ names the highlighted tab. A tap slides the bar, then commits the
 * index, recolours and tells the delegate. setHeightlightQuestionIndex commits the index first and
 * then either snaps or slides the bar before running its callback.
 */
#include "question/ocr/OcrAnswerTopView.h"

#include <string>
#include <utility>

#include "foundation/data/ColorExtension.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

void OcrAnswerTopView::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    auto view = make<OcrAnswerTopView>(CGRectMake(0, 0, width, kHeight));
    view->setBackgroundColor(UIColor::whiteColor());
    // Tabs split the width evenly: tab i spans x from i * tab to (i + 1) * tab and stops 3 points
    // short of the bottom, leaving room for the bar.
    const CGFloat tab = width / kMaxCount;
    view->buttonsQuestion.clear();
    for (std::int64_t i = 0; i < kMaxCount; ++i) {
      auto button = UIButton::buttonWithType(UIButtonType::Custom);
      button->setFrame(CGRectMake(tab * static_cast<CGFloat>(i), 0, tab, kHeight - 3));
      button->setTitle("推荐" + std::to_string(i + 1), UIControlStateNormal);
      button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
      // The tag is the tab's index, which clickedButtonQuestion reads back.
      button->setTag(i);
      addScreenAction(*button, view, &OcrAnswerTopView::clickedButtonQuestion, UIControlEventTouchUpInside);
      view->addSubview(button);
      view->buttonsQuestion.push_back(button);
    }
    view->buttonQuestion0 = view->buttonsQuestion[0];
    view->buttonQuestion1 = view->buttonsQuestion[1];
    view->buttonQuestion2 = view->buttonsQuestion[2];
    view->viewGreenBar = UIView::create(CGRectMake(0, kHeight - 3, tab, 3));
    view->viewGreenBar->setBackgroundColor(ColorExtension::colorWithHex(kHighlightColor, 1));
    view->addSubview(view->viewGreenBar);
    return {view};
  });
  nameScreenActions("OcrAnswerTopView",
                    screenAction("clickedButtonQuestion:", &OcrAnswerTopView::clickedButtonQuestion));
}

std::shared_ptr<OcrAnswerTopView> OcrAnswerTopView::ocrAnswerTopView() {
  for (const auto& object : loadNibNamed(kNibName, nullptr)) {
    auto view = std::dynamic_pointer_cast<OcrAnswerTopView>(object);
    if (!view) continue;
    // initialize runs on the first matching view, resetting the count and the highlight.
    view->initialize();
    return view;
  }
  return nullptr;
}

OcrAnswerTopView::~OcrAnswerTopView() = default;

void OcrAnswerTopView::initialize() {
  if (buttonQuestion0 && buttonQuestion1 && buttonQuestion2) {
    // When all three outlets are set, the tab list is rebuilt from them alone.
    buttonsQuestion = {buttonQuestion0, buttonQuestion1, buttonQuestion2};
  }
  questionCount_ = kMaxCount;
  heightlightQuestionIndex_ = 0;
  updateHeightlightButton();
}

void OcrAnswerTopView::setQuestionCount(std::int64_t count) {
  // Counts above kMaxCount are capped. For example, a count of 2 hides every tab from index 2 on.
  // The highlight and the bar are left as they were.
  questionCount_ = count < kMaxCount + 1 ? count : kMaxCount;
  for (std::size_t i = 0; i < buttonsQuestion.size(); ++i) {
    buttonsQuestion[i]->setHidden(static_cast<std::int64_t>(i) >= questionCount_);
  }
}

void OcrAnswerTopView::updateHeightlightButton() {
  for (std::int64_t i = 0; i < questionCount_ && i < static_cast<std::int64_t>(buttonsQuestion.size()); ++i) {
    const auto color = ColorExtension::colorWithHex(i == heightlightQuestionIndex_ ? kHighlightColor : kNormalColor, 1);
    buttonsQuestion[static_cast<std::size_t>(i)]->setTitleColor(color, UIControlStateNormal);
    // Both states get one colour, so pressing a tab does not change its colour.
    buttonsQuestion[static_cast<std::size_t>(i)]->setTitleColor(color, UIControlStateHighlighted);
  }
  // An index outside the tabs leaves the bar where it is.
  if (heightlightQuestionIndex_ < 0 || heightlightQuestionIndex_ >= static_cast<std::int64_t>(buttonsQuestion.size())) {
    return;
  }
  CGRect bar = viewGreenBar->frame();
  bar.origin.x = buttonsQuestion[static_cast<std::size_t>(heightlightQuestionIndex_)]->frame().origin.x;
  viewGreenBar->setFrame(bar);
}

void OcrAnswerTopView::slideBarTo(std::int64_t index, std::function<void()> then) {
  // No bounds check here; each caller checks the index first.
  const CGFloat x = buttonsQuestion[static_cast<std::size_t>(index)]->frame().origin.x;
  std::weak_ptr<UIView> bar = viewGreenBar;
  UIView::animateWithDuration(
      kSlideSeconds,
      [bar, x] {
        if (auto view = bar.lock()) {
          CGRect f = view->frame();
          f.origin.x = x;
          view->setFrame(f);
        }
      },
      [then = std::move(then)](bool) { then(); });
}

void OcrAnswerTopView::clickedButtonQuestion(UIControl& sender) { clickedButtonIndex(sender.tag()); }

void OcrAnswerTopView::clickedButtonIndex(std::int64_t index) {
  // The index is taken from the tag, and it is committed only when the slide ends.
  if (index < 0 || index >= static_cast<std::int64_t>(buttonsQuestion.size())) return;
  std::weak_ptr<OcrAnswerTopView> weak = std::static_pointer_cast<OcrAnswerTopView>(self());
  slideBarTo(index, [weak, index] {
    auto view = weak.lock();
    if (!view) return;
    view->heightlightQuestionIndex_ = index;
    view->updateHeightlightButton();
    if (auto delegate = view->delegate_.lock()) delegate->ocrAnswerTopView(*view, index);
  });
}

void OcrAnswerTopView::setHeightlightQuestionIndex(std::int64_t index, bool animated, std::function<void()> callback) {
  // An index outside the count or the tabs returns without calling callback.
  if (index < 0 || index >= questionCount_ || index >= static_cast<std::int64_t>(buttonsQuestion.size())) return;
  heightlightQuestionIndex_ = index;
  if (!animated) {
    updateHeightlightButton();
    // Without animation, the callback runs before this call returns.
    if (callback) callback();
    return;
  }
  std::weak_ptr<OcrAnswerTopView> weak = std::static_pointer_cast<OcrAnswerTopView>(self());
  slideBarTo(index, [weak, callback = std::move(callback)] {
    auto view = weak.lock();
    if (!view) return;
    view->updateHeightlightButton();
    if (callback) callback();
  });
}

}  // namespace kelvo
