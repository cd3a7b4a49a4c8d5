#include "shell/tabbar/MainTabQuestionButton.h"

#include "shell/tabbar/MainTabQuestionButtonContentView.h"

namespace kelvo {

void MainTabQuestionButton::initWithFrame(CGRect frame) {
  MainTabBarButton::initWithFrame(frame);
  contentView_ = MainTabQuestionButtonContentView::create(bounds());
  addSubview(contentView_);
}

void MainTabQuestionButton::layoutSubviews() {
  MainTabBarButton::layoutSubviews();
  contentView_->setFrame(bounds());
  bringSubviewToFront(contentView_);
}

void MainTabQuestionButton::setSelected(bool selected) {
  if (!originNormalImage_ || !originHighlightedImage_) {
    auto normal = imageForState(UIControlStateNormal);
    auto highlighted = imageForState(UIControlStateHighlighted);
    if (normal && highlighted) {
      originNormalImage_ = normal;
      originHighlightedImage_ = highlighted;
    }
  }
  const bool changed = selected != isSelected();
  MainTabBarButton::setSelected(selected);
  if (!changed || !originHighlightedImage_) return;
  setImage(selected ? originHighlightedImage_ : originNormalImage_, UIControlStateNormal);
  setImage(originHighlightedImage_, UIControlStateHighlighted);
}

void MainTabQuestionButton::updateBadge(std::uint64_t count) { contentView_->setBadge(count); }

}  // namespace kelvo
