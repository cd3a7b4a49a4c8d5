/*
 * Sizes and draws the activity indicator. Starting and stopping only set a flag and, with
 * hidesWhenStopped, the view's visibility, while drawRect always paints the same twelve-spoke
 * picture.
 */
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIGraphics.h"

#include <cmath>
#include <numbers>

namespace kelvo {

std::shared_ptr<UIActivityIndicatorView> UIActivityIndicatorView::create(UIActivityIndicatorViewStyle style) {
  auto view = make<UIActivityIndicatorView>(CGRectZero);
  view->setActivityIndicatorViewStyle(style);
  // sizeToFit takes the style's size from sizeThatFits: 37 x 37 for WhiteLarge, 20 x 20 otherwise.
  view->sizeToFit();
  return view;
}

void UIActivityIndicatorView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setUserInteractionEnabled(false);
  // The view starts hidden because it starts stopped and hidesWhenStopped_ defaults to on.
  setHidden(hidesWhenStopped_);
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style) {
  style_ = style;
  // A colour is filled in only when none is set, so a later style change keeps the colour already
  // there.
  if (!color_) {
    color_ = style == UIActivityIndicatorViewStyle::Gray ? UIColor::grayColor() : UIColor::whiteColor();
  }
}

void UIActivityIndicatorView::setHidesWhenStopped(bool on) {
  hidesWhenStopped_ = on;
  // While animating, the view stays shown; the flag takes effect at the next stop.
  if (!animating_) setHidden(on);
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  if (hidesWhenStopped_) setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

CGSize UIActivityIndicatorView::sizeThatFits(CGSize) const {
  return style_ == UIActivityIndicatorViewStyle::WhiteLarge ? CGSize{37, 37} : CGSize{20, 20};
}


void UIActivityIndicatorView::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const UIColor colour = color_.value_or(style_ == UIActivityIndicatorViewStyle::Gray ? UIColor::grayColor()
                                                                                     : UIColor::whiteColor());
  const CGFloat side = std::min(rect.size.width, rect.size.height);
  // For a 20-point square the spokes run from radius 5 to 9 and are stroked 2 wide; the outer end
  // is pulled in one point from the edge.
  const CGFloat outer = side / 2, inner = side / 4;
  context->saveGState();
  context->translateCTM(CGRectGetMidX(rect), CGRectGetMidY(rect));
  context->setLineWidth(std::max<CGFloat>(1, side / 10));
  for (int spoke = 0; spoke < 12; ++spoke) {
    const double angle = spoke * std::numbers::pi / 6;
    // Spoke k keeps 1 - k/14 of the colour's alpha: full at the top, down to 3/14 on the twelfth.
    context->setStrokeColor({colour.red(), colour.green(), colour.blue(), colour.alpha() * (1 - spoke / 14.0)});
    context->beginPath();
    context->moveToPoint(std::sin(angle) * inner, -std::cos(angle) * inner);
    context->addLineToPoint(std::sin(angle) * (outer - 1), -std::cos(angle) * (outer - 1));
    context->strokePath();
  }
  context->restoreGState();
}

}  // namespace kelvo
