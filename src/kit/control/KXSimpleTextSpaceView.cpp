/*
 * A builder registered under kNibName takes the place of an interface file. It makes a 320 by 200
 * white panel with a centred, wrapping grey label and calls awakeFromNib itself. addOnSuperview
 * loads that builder, sets the frame, adds the panel to the parent and only then sets the text.
 * The two-argument form covers the parent's whole size from its origin.
 */
#include "kit/control/KXSimpleTextSpaceView.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

NibObjects buildPanel(const std::shared_ptr<KVCObject>&) {
  auto view = KXSimpleTextSpaceView::create(CGRectMake(0, 0, 320, 200));
  view->setBackgroundColor(UIColor::whiteColor());
  auto label = UILabel::create(CGRectMake(20, 80, 280, 40));
  label->setNumberOfLines(0);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextColor(UIColor::colorWithWhite(0.6, 1));
  // The width follows the panel; the label keeps its own height while the space above and below it
  // grows or shrinks.
  label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                             UIViewAutoresizingFlexibleBottomMargin);
  view->addSubview(label);
  view->labelContent = label;
  view->awakeFromNib();
  return {view};
}

}  // namespace

void KXSimpleTextSpaceView::registerNib() { UINib::registerBuilder(kNibName, buildPanel); }

void KXSimpleTextSpaceView::awakeFromNib() {
  // Lets the wrapping label break its lines at its current width.
  if (labelContent) labelContent->setPreferredMaxLayoutWidth(labelContent->frame().size.width);
}

std::shared_ptr<KXSimpleTextSpaceView> KXSimpleTextSpaceView::addOnSuperview(const std::shared_ptr<UIView>& superview,
                                                                             CGRect frame, const std::string& text) {
  const auto objects = loadNibNamed(kNibName, nullptr);
  // If the builder yields nothing, or its first object is of another type, the result is null and
  // nothing is added to the parent.
  if (objects.empty()) return nullptr;
  auto view = std::dynamic_pointer_cast<KXSimpleTextSpaceView>(objects.front());
  if (!view) return nullptr;
  view->setFrame(frame);
  superview->addSubview(view);
  if (view->labelContent) view->labelContent->setText(text);
  return view;
}

std::shared_ptr<KXSimpleTextSpaceView> KXSimpleTextSpaceView::addOnSuperview(const std::shared_ptr<UIView>& superview,
                                                                             const std::string& text) {
  const CGSize size = superview->frame().size;
  return addOnSuperview(superview, CGRectMake(0, 0, size.width, size.height), text);
}

}  // namespace kelvo
