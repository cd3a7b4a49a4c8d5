/*
 * Loads one page of another user's answers for the current page and owner, and hands the rows to
 * the shared result handler. Two answers count as duplicates when their answer ids match.
 */
#include "user/other/LoadOtherUserAnswersProxy.h"

#include "qa/model/UserAnswer.h"
#include "qa/service/GetUserAnswersService.h"
#include "user/lists/UserListRows.h"

namespace kelvo {

void LoadOtherUserAnswersProxy::startLoadData() {
  // The callback holds the proxy weakly, so a reply arriving after the proxy is released is
  // dropped.
  std::weak_ptr<LoadOtherUserAnswersProxy> weak = sharedFromThisAs<LoadOtherUserAnswersProxy>();
  GetUserAnswersService::getInstance()->startGetOtherAnswers(
      otherUser(), currentPage(), requestOwner(),
      [weak](const GetUserAnswersService::Answers& answers, const std::shared_ptr<ServiceResultObject>& result) {
        if (auto me = weak.lock()) me->handleLoadDataResult(user_list_rows::itemsOf(answers), result);
      });
}


bool LoadOtherUserAnswersProxy::isDataDuplicate(const KVCObject& held, const KVCObject& fresh) const {
  const auto* a = dynamic_cast<const UserAnswer*>(&held);
  const auto* b = dynamic_cast<const UserAnswer*>(&fresh);
  // An object that is not a UserAnswer is never a duplicate.
  return a && b && a->answerId == b->answerId;
}

}  // namespace kelvo
