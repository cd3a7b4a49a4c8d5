/*
 * Shared set-up for the result cells. installTabTipView adds a five-position indicator, pinned by
 * constraints to topView's centre at its built size. replaceAnswerView swaps the tagged answer
 * list inside a holder view.
 */
#include "photosearch/result/OCRBaseTableViewCell.h"

#include <vector>

#include "photosearch/result/KXTabTipView.h"
#include "platform/uikit/NSLayoutConstraint.h"

namespace kelvo {

std::shared_ptr<KXTabTipView> OCRBaseTableViewCell::installTabTipView(const std::shared_ptr<UIView>& topView) {
  auto tip = KXTabTipView::viewWithNums(kAnswerPositions);
  // Read before the constraints take over: with 5 positions this is 90 × 18, which the width and
  // height constraints then fix.
  const CGSize size = tip->frame().size;
  tip->setTranslatesAutoresizingMaskIntoConstraints(false);
  topView->addSubview(tip);
  for (auto attribute : {NSLayoutAttribute::CenterX, NSLayoutAttribute::CenterY}) {
    topView->addConstraint(
        NSLayoutConstraint::constraintWithItem(tip, attribute, NSLayoutRelation::Equal, topView, attribute, 1, 0));
  }
  tip->addConstraint(NSLayoutConstraint::constraintWithItem(tip, NSLayoutAttribute::Width, NSLayoutRelation::Equal,
                                                            nullptr, NSLayoutAttribute::NotAnAttribute, 1, size.width));
  tip->addConstraint(NSLayoutConstraint::constraintWithItem(tip, NSLayoutAttribute::Height, NSLayoutRelation::Equal,
                                                            nullptr, NSLayoutAttribute::NotAnAttribute, 1,
                                                            size.height));
  // Lays the indicator out at once, so its frame is final when the caller receives it.
  topView->updateConstraintsIfNeeded();
  topView->layoutIfNeeded();
  return tip;
}

void OCRBaseTableViewCell::replaceAnswerView(const std::shared_ptr<UIView>& holder,
                                             const std::shared_ptr<UIView>& view) {
  if (!holder) return;
  // Only direct subviews: viewWithTag would also find a 999 inside the list.
  for (const auto& subview : std::vector<std::shared_ptr<UIView>>(holder->subviews())) {
    if (subview->tag() == kAnswerViewTag) subview->removeFromSuperview();
  }
  // A null view only clears the holder.
  if (!view) return;
  view->setTag(kAnswerViewTag);
  holder->addSubview(view);
}

}  // namespace kelvo
