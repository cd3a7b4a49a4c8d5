/*
 * Gives each ordinary tab button a face view that fills the button and keeps images and title
 * colours for two face states. Any control state that includes highlighted or selected maps to
 * face state 1, anything else to 0. Selection and highlight changes switch the face between those
 * states, and the badge and red point go straight to the face.
 */
#include "shell/tabbar/MainTabButton.h"

#include "platform/uikit/UILabel.h"
#include "shell/tabbar/MainTabButtonContentView.h"

namespace kelvo {
namespace {

std::int64_t faceState(unsigned state) {
  // Highlighted, selected or both give 1; normal and every other state give 0.
  return (state & (UIControlStateHighlighted | UIControlStateSelected)) ? 1 : 0;
}

}  // namespace

void MainTabButton::initWithFrame(CGRect frame) {
  MainTabBarButton::initWithFrame(frame);
  // The face covers the whole button and resizes with it; layoutSubviews also resets its frame.
  contentView_ = MainTabButtonContentView::create(bounds());
  contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  addSubview(contentView_);
}

void MainTabButton::layoutSubviews() {
  MainTabBarButton::layoutSubviews();
  contentView_->setFrame(bounds());
}

void MainTabButton::setTabTitle(const std::string& title) { contentView_->label()->setText(title); }

void MainTabButton::setTabImage(std::shared_ptr<UIImage> image, unsigned state) {
  contentView_->setImage(std::move(image), faceState(state));
}

void MainTabButton::setTabTitleColor(std::optional<UIColor> color, unsigned state) {
  contentView_->setColor(color, faceState(state));
}

void MainTabButton::setSelected(bool selected) {
  MainTabBarButton::setSelected(selected);
  contentView_->setState(selected ? 1 : 0);
}

void MainTabButton::setHighlighted(bool highlighted) {
  MainTabBarButton::setHighlighted(highlighted);
  // Highlighting also hides the red point, so pressing a button clears it before its action runs.
  if (highlighted) {
    contentView_->setState(1);
    hideRedPoint();
  } else if (!isSelected()) {
    contentView_->setState(0);
  }
}

void MainTabButton::updateBadge(std::uint64_t count) { contentView_->setBadge(count); }

void MainTabButton::showRedPoint() { contentView_->redPoint()->setHidden(false); }

void MainTabButton::hideRedPoint() { contentView_->redPoint()->setHidden(true); }

bool MainTabButton::isRedPointShown() const { return !contentView_->redPoint()->isHidden(); }

}  // namespace kelvo
