// Told of what one supplement view of the question row does: a new size
// after a send state change, a resend or edit-again tap, the server's
// refusal of one supplement too many, a tap on the picture. Held weakly by
// the view; main thread.
#pragma once

#include <memory>

namespace kelvo {

class SupplyQuestionContentView;
class UIView;
class ViewingSupply;

class SupplyQuestionContentViewDelegate {
 public:
  virtual ~SupplyQuestionContentViewDelegate() = default;
  virtual void supplyQuestionContentViewDidResize(SupplyQuestionContentView& view) = 0;
  // After the supplement was sent again.
  virtual void supplyQuestionContentViewDidResendViewingSupply(SupplyQuestionContentView& view,
                                                  const std::shared_ptr<ViewingSupply>& supply) = 0;
  virtual void supplyQuestionContentViewNeedEditingViewingSupply(SupplyQuestionContentView& view,
                                                    const std::shared_ptr<ViewingSupply>& supply) = 0;
  // Once per refusal; the view keeps its look.
  virtual void supplyQuestionContentViewOverLimitViewingSupply(SupplyQuestionContentView& view,
                                                  const std::shared_ptr<ViewingSupply>& supply) = 0;
  virtual void supplyQuestionContentView(SupplyQuestionContentView& view, const std::shared_ptr<UIView>& tappedView) = 0;
};

}  // namespace kelvo
