/*
 * Loads pages of another user's questions through the user-questions service and can cancel this
 * loader's request. The shared loader base drops any question whose questionId equals one already
 * held.
 */
#include "user/other/LoadOtherUserQuestionsProxy.h"

#include "qa/model/UserQuestion.h"
#include "qa/service/GetUserQuestionsService.h"
#include "user/lists/UserListRows.h"

namespace kelvo {

void LoadOtherUserQuestionsProxy::startLoadData() {
  std::weak_ptr<LoadOtherUserQuestionsProxy> weak = sharedFromThisAs<LoadOtherUserQuestionsProxy>();
  GetUserQuestionsService::getInstance()->startGetOtherQuestions(
      otherUser(), currentPage(), requestOwner(),
      [weak](const std::shared_ptr<ServiceResultObject>& result,
             const std::optional<std::vector<std::shared_ptr<UserQuestion>>>& list) {
        // The weak reference lets a destroyed loader skip the reply; itemsOf yields the base's
        // Items from the optional list.
        if (auto me = weak.lock()) me->handleLoadDataResult(user_list_rows::itemsOf(list), result);
      });
}

// Identifies the request by this loader's address, not by the shared owner handle passed when it
// started.
void LoadOtherUserQuestionsProxy::stopLoadData() { GetUserQuestionsService::getInstance()->stopGetOtherQuestions(this); }

bool LoadOtherUserQuestionsProxy::isDataDuplicate(const KVCObject& held, const KVCObject& fresh) const {
  const auto* a = dynamic_cast<const UserQuestion*>(&held);
  const auto* b = dynamic_cast<const UserQuestion*>(&fresh);
  // An object that is not a UserQuestion on either side never counts as a duplicate, so it is
  // kept.
  return a && b && a->questionId == b->questionId;
}

}  // namespace kelvo
