/*
 * Builds and lays out the action sheet on top of UIOverlayButtonView. create adds the buttons in
 * index order, and the base class presents the sheet and reports each event through tellDelegate,
 * which passes it on to the weakly held delegate. The sheet's own view dims what lies behind it,
 * and layoutSubviews stacks the title and the buttons in a white panel pinned to the bottom of its
 * bounds.
 */
#include "platform/uikit/UIActionSheet.h"

#include <utility>

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISystemOverlay.h"

namespace kelvo {

namespace {

// The margin round the title, and also the extra gap above the cancel button.
constexpr CGFloat kInset = 8;
constexpr CGFloat kButtonHeight = 44;

}  // namespace

std::shared_ptr<UIActionSheet> UIActionSheet::create(std::string title,
                                                     const std::shared_ptr<UIActionSheetDelegate>& delegate,
                                                     std::optional<std::string> cancelButtonTitle,
                                                     std::optional<std::string> destructiveButtonTitle,
                                                     std::vector<std::string> otherButtonTitles) {
  auto sheet = make<UIActionSheet>(CGRectZero);
  // setTitle writes into titleLabel_, so it relies on initWithFrame having created the label.
  sheet->setTitle(std::move(title));
  sheet->delegate_ = delegate;
  // Adding in this order gives the destructive button index 0, the others the next indexes and the
  // cancel button the last; e.g. a destructive button, two others and a cancel button get 0, 1-2
  // and 3.
  if (destructiveButtonTitle) {
    sheet->setDestructiveButtonIndex(sheet->addButtonWithTitle(std::move(*destructiveButtonTitle)));
  }
  for (auto& t : otherButtonTitles) sheet->addButtonWithTitle(std::move(t));
  if (cancelButtonTitle) sheet->setCancelButtonIndex(sheet->addButtonWithTitle(std::move(*cancelButtonTitle)));
  return sheet;
}

void UIActionSheet::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // The sheet's own view is a 40% black veil; only the panel is opaque.
  setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
  panel_ = UIView::create();
  panel_->setBackgroundColor(UIColor::whiteColor());
  addSubview(panel_);
  titleLabel_ = UILabel::create();
  titleLabel_->setFont(UIFont::systemFontOfSize(13));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setTextColor(UIColor::grayColor());
  panel_->addSubview(titleLabel_);
}

void UIActionSheet::setTitle(std::string title) {
  title_ = std::move(title);
  titleLabel_->setText(title_);
  setNeedsLayout();
}

void UIActionSheet::styleButton(UIButton& button, std::int64_t index) {
  button.titleLabel()->setFont(UIFont::systemFontOfSize(20));
  // The other buttons get no title colour of their own.
  button.setTitleColor(index == destructiveButtonIndex() ? std::optional<UIColor>(UIColor::redColor()) : std::nullopt,
                       UIControlStateNormal);
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view) {
  (void)view;
  present();
}

void UIActionSheet::tellDelegate(UIOverlayButtonEvent event, std::int64_t buttonIndex) {
  auto d = delegate();
  // The delegate is held weakly, so once it is gone, events are dropped.
  if (!d) return;
  switch (event) {
    case UIOverlayButtonEvent::WillPresent: d->willPresentActionSheet(*this); break;
    case UIOverlayButtonEvent::DidPresent: d->didPresentActionSheet(*this); break;
    case UIOverlayButtonEvent::ClickedButton: d->actionSheetClickedButtonAtIndex(*this, buttonIndex); break;
    case UIOverlayButtonEvent::WillDismiss: d->actionSheetWillDismissWithButtonIndex(*this, buttonIndex); break;
    case UIOverlayButtonEvent::DidDismiss: d->actionSheetDidDismissWithButtonIndex(*this, buttonIndex); break;
  }
}

std::vector<std::shared_ptr<UIActionSheet>> UIActionSheet::visibleActionSheets() {
  return UISystemOverlay::shownViewsOf<UIActionSheet>();
}

void UIActionSheet::layoutSubviews() {
  UIView::layoutSubviews();
  const CGRect b = bounds();
  const CGFloat width = b.size.width;
  CGFloat y = 0;
  titleLabel_->setHidden(title_.empty());
  if (!title_.empty()) {
    // A height of 10000 leaves the label free to wrap to as many lines as the width needs; y then
    // leaves an inset above and below it.
    const CGSize s = titleLabel_->sizeThatFits({width - 2 * kInset, 10000});
    titleLabel_->setFrame(CGRectMake(kInset, kInset, width - 2 * kInset, s.height));
    y = s.height + 2 * kInset;
  }
  const auto& shown = buttons();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The cancel button stands apart below the others.
    if (static_cast<std::int64_t>(i) == cancelButtonIndex()) y += kInset;
    shown[i]->setFrame(CGRectMake(0, y, width, kButtonHeight));
    y += kButtonHeight;
  }
  // The panel is exactly as tall as its content, and its bottom sits on the sheet's bottom edge;
  // e.g. a 16-point title and three buttons with cancel last give y = 32 + 44 + 44 + 8 + 44 = 172.
  panel_->setFrame(CGRectMake(0, CGRectGetMaxY(b) - y, width, y));
}

}  // namespace kelvo
