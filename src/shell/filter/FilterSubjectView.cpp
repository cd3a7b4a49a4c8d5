/*
 * Lays out a titled group of buttons as a grid under a 12-point-high title picture and keeps one
 * index as the group's choice. setButtonTitles discards the old buttons and builds one per title,
 * selecting the button whose position equals the stored index. When a button is tapped,
 * filterSubjectButtonBeSelected records its index, clears every other button and reports the
 * change to the group's own delegate. setIndex alone redraws nothing; the next setButtonTitles
 * shows the new index.
 */
#include "shell/filter/FilterSubjectView.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "shell/filter/FilterSubjectButton.h"
#include "shell/filter/FilterSubjectViewDelegate.h"

namespace kelvo {
namespace {

constexpr int kButtonsPerRow = 4;

}  // namespace

void FilterSubjectView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // The content starts 12 points down, which leaves room for the 12-point-high title picture above
  // the buttons.
  contentView_ = UIView::create(CGRectMake(0, 12, frame.size.width, frame.size.height - 12));
  contentView_->setBackgroundColor(UIColor::clearColor());
  addSubview(contentView_);
  titleImageView_ = UIImageView::create(CGRectMake(20, 0, 230, 12));
  addSubview(titleImageView_);
}

void FilterSubjectView::setTitleString(const std::string& imageName) {
  titleImageView_->setImage(UIImage::imageNamed(imageName));
}

void FilterSubjectView::setButtonTitles(const std::vector<std::string>& titles) {
  // The old buttons are taken off screen before the list is cleared, so a shorter rebuilt list
  // leaves no stale buttons behind.
  for (const auto& button : buttons_) button->removeFromSuperview();
  buttons_.clear();
  auto self = sharedFromThisAs<FilterSubjectView>();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // For example, i = 5 gives column 1 and row 1, so the frame is at x 18 + 63 = 81 and y 15 + 38
    // = 53. Each button is 45 wide on a 63-point step, leaving an 18-point gap.
    const auto column = static_cast<CGFloat>(i % kButtonsPerRow);
    const auto row = static_cast<CGFloat>(i / kButtonsPerRow);
    auto button = FilterSubjectButton::initWithFrame(CGRectMake(18 + 63 * column, 15 + 38 * row, 45, 30), titles[i]);
    button->index = static_cast<std::int64_t>(i);
    button->delegate = self;
    // If the index is outside the titles, including a negative index, no button is selected.
    button->setSelected(button->index == index_);
    contentView_->addSubview(button);
    buttons_.push_back(std::move(button));
  }
}

void FilterSubjectView::filterSubjectButtonBeSelected(FilterSubjectButton& button) {
  // The index is stored before the delegate is called, so the delegate reads the new choice
  // through index().
  index_ = button.index;
  for (const auto& other : buttons_) {
    // Buttons are compared by address, so the tapped button keeps its selection.
    if (other.get() != &button) other->setSelected(false);
  }
  if (auto listener = delegate.lock()) listener->filterSubjectViewSelectButton(*this);
}

}  // namespace kelvo
