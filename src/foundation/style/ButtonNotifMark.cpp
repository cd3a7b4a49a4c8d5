#include "foundation/style/ButtonNotifMark.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::ButtonNotifMark {

void addNotifMark(UIButton& button, int count) {
  if (count <= 0) {
    resetNotifMark(button);
    return;
  }
  // The title label is placed by the button's layout; bring it up to date
  // so that the mark follows the title as it will be shown.
  button.layoutIfNeeded();
  const CGRect title = button.titleLabel()->frame();
  auto mark = UIImageView::create(
      CGRectMake(title.origin.x + title.size.width + 6, button.frame().size.height / 2 - 9, 23, 18));
  mark->setImage(UIImage::imageNamed(kNotifMarkImageName));
  mark->setTag(kNotifMarkTag);

  auto number = UILabel::create(CGRectMake(0, -1, 23, 18));
  number->setBackgroundColor(UIColor::clearColor());
  number->setTextAlignment(NSTextAlignment::Center);
  number->setTextColor(UIColor::whiteColor());
  number->setFont(UIFont::systemFontOfSize(12));
  number->setText(count < 100 ? std::to_string(count) : "...");
  mark->addSubview(number);
  button.addSubview(mark);
}

void resetNotifMark(UIButton& button) {
  const std::vector<std::shared_ptr<UIView>> subviews = button.subviews();
  for (const auto& view : subviews) {
    if (view->tag() != kNotifMarkTag) continue;
    if (view == button.titleLabel() || view == button.imageView()) continue;
    view->removeFromSuperview();
  }
}

}  // namespace kelvo::ButtonNotifMark
