/*
 * Builds a section header in code and turns its taps into open or close requests to a weakly held
 * delegate. initWithFrame stacks a background picture, a title label and an arrow, and binds a tap
 * recogniser to handleTapGes. The arrow is half turned for an open section, both at creation and
 * when turnArrow animates it.
 */
#include "settings/screen/help/TableHeaderView.h"

#include <numbers>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

std::shared_ptr<TableHeaderView> TableHeaderView::initWithFrame(CGRect frame, bool isOpen) {
  auto header = make<TableHeaderView>(frame);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, header, &TableHeaderView::handleTapGes);
  header->addGestureRecognizer(tap);
  header->setBackgroundColor(UIColor::clearColor());
  auto background = UIImageView::create(frame);
  background->setImage(UIImage::imageNamed("image_help_section_background.png"));
  header->addSubview(background);
  header->groundLabel_ = UILabel::create(CGRectMake(15, 14, 280, 17));
  header->groundLabel_->setBackgroundColor(UIColor::clearColor());
  header->groundLabel_->setFont(UIFont::systemFontOfSize(14));
  header->addSubview(header->groundLabel_);
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  // The arrow is placed 30 points from the right edge of the main screen's width, not the header
  // frame's width.
  header->imageArrow_ = UIImageView::create(CGRectMake(width - 30, 19, 16, 7));
  header->imageArrow_->setImage(UIImage::imageNamed("image_help_section_arrow.png"));
  // A rotation of −π is half a turn, so the arrow points the other way while its section is open.
  if (isOpen) header->imageArrow_->setTransform(CGAffineTransformMakeRotation(-std::numbers::pi));
  header->addSubview(header->imageArrow_);
  return header;
}

void TableHeaderView::setTitleLabel(const std::string& title) { groundLabel_->setText(title); }

void TableHeaderView::turnArrow(bool open) {
  // The copied shared pointer keeps the arrow alive for the animation block.
  auto arrow = imageArrow_;
  UIView::animateWithDuration(kTurnSeconds, [arrow, open] {
    arrow->setTransform(open ? CGAffineTransformMakeRotation(-std::numbers::pi) : CGAffineTransformIdentity);
  });
}

void TableHeaderView::closeSection() { turnArrow(false); }

void TableHeaderView::handleTapGes(UIGestureRecognizer&) {
  // The delegate is held weakly; once it is gone, a tap does nothing, not even turning the arrow.
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (delegate->tableHeaderViewIsOpen(*this)) {
    turnArrow(false);
    delegate->tableHeaderViewCloseSection(*this, section);
  } else {
    // The arrow turns before the delegate is told; whether rows really change is up to the
    // delegate.
    turnArrow(true);
    delegate->tableHeaderViewOpenSection(*this, section);
  }
}

}  // namespace kelvo
