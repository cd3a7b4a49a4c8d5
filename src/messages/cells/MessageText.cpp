#include "messages/cells/MessageText.h"

#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"

namespace kelvo::MessageText {

std::shared_ptr<KXRemixView> makeTextView(CGRect frame, CGFloat fontSize, int maxLines) {
  auto view = KXRemixView::create(frame);
  view->setFont(UIFont::systemFontOfSize(fontSize));
  view->setIsAutoResize(true);
  view->setMaxLineNumber(maxLines);
  return view;
}

CGFloat measure(const std::optional<std::string>& text, CGRect frame, CGFloat fontSize, int maxLines) {
  if (isEmpty(text)) return 0;
  // One view measures every row (rows are measured often, on the main
  // thread only); it is never destroyed, so exit does not tear it down
  // after the platform it draws with.
  static auto* const held = new std::shared_ptr<KXRemixView>(makeTextView(CGRectZero, fontSize, maxLines));
  KXRemixView* view = held->get();
  view->setFont(UIFont::systemFontOfSize(fontSize));
  view->setMaxLineNumber(maxLines);
  view->setFrame(frame);
  view->setText(text);
  const CGFloat height = view->calTextHeight();
  view->setText(std::nullopt);
  return height;
}

}  // namespace kelvo::MessageText
