// The owner of a question-card panel: asked to open the top-up page when
// the user taps buy without enough Shollo, and the teacher question composer
// when the user chooses to ask after a purchase. Both optional. Main thread.
#pragma once

#include <memory>

namespace kelvo {

class PurchaseViewQuizCard;

class PurchaseViewQuizCardDelegate {
 public:
  virtual ~PurchaseViewQuizCardDelegate() = default;
  virtual void purchaseViewToCharge(const std::shared_ptr<PurchaseViewQuizCard>& panel) { (void)panel; }
  virtual void purchaseViewToQuiz(const std::shared_ptr<PurchaseViewQuizCard>& panel) { (void)panel; }
};

}  // namespace kelvo
