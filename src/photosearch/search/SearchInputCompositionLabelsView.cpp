/*
 * Builds the topic strip in code and links it to its delegate. reloadData asks the delegate for
 * each button's title by tag, and a tap reports the tag back. The delegate is held weakly: once it
 * is gone, titles come back empty and taps do nothing.
 */
#include "photosearch/search/SearchInputCompositionLabelsView.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

void SearchInputCompositionLabelsView::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    auto strip = make<SearchInputCompositionLabelsView>(CGRectMake(0, 0, width, 110));
    // Three columns fill the screen width minus 14-point margins on both sides and two 8-point
    // gaps: on a 320-point screen each column is (320-44)/3 = 92 points.
    const CGFloat cellWidth = (width - 28 - 16) / 3;
    for (int i = 0; i < kButtonCount; ++i) {
      auto button = UIButton::create(
          CGRectMake(14 + (i % 3) * (cellWidth + 8), 12 + (i / 3) * 46, cellWidth, 36));
      // reloadData and clickedLabel pass this tag to the delegate as the label index.
      button->setTag(i);
      button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
      addScreenAction(*button, strip, &SearchInputCompositionLabelsView::clickedLabel, UIControlEventTouchUpInside);
      strip->addSubview(button);
      strip->labelButtons_.push_back(button);
    }
    return {strip};
  });
  nameScreenActions(kNibName, screenAction("clickedLabel:", &SearchInputCompositionLabelsView::clickedLabel));
}

void SearchInputCompositionLabelsView::clickedLabel(UIControl& sender) {
  if (auto d = delegate_.lock()) d->labelsViewDidClickAtIndex(*this, sender.tag());
}

std::shared_ptr<SearchInputCompositionLabelsView> SearchInputCompositionLabelsView::loadFromNib(
    const std::shared_ptr<KVCObject>& owner) {
  auto objects = UINib::nibWithNibName(kNibName)->instantiateWithOwner(owner);
  // nullptr when the file yields no objects or when its first object is not this view type.
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<SearchInputCompositionLabelsView>(objects.front());
}

void SearchInputCompositionLabelsView::reloadData() {
  auto d = delegate_.lock();
  for (const auto& button : labelButtons_) {
    // With no delegate every title is absent, so every button is hidden.
    auto title = d ? d->labelsView(*this, button->tag()) : std::nullopt;
    if (title) {
      button->setTitle(*title, UIControlStateNormal);
    } else {
      button->setHidden(true);
    }
  }
}

}  // namespace kelvo
