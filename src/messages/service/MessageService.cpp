#include "messages/service/MessageService.h"

#include <utility>

#include "account/app/AppManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/MessageSwitchManager.h"

namespace kelvo {
namespace {

// The delegate a request was started for, held weakly.
template <typename Delegate>
std::shared_ptr<Delegate> requesterOf(const std::any& requester) {
  const auto* weak = std::any_cast<std::weak_ptr<Delegate>>(&requester);
  return weak ? weak->lock() : nullptr;
}

// Whether a request was started for `holder`. A requester that is gone is
// matched by nobody; its reply reaches nobody either.
template <typename Delegate>
MessageServiceNetImpl::Match startedFor(const Delegate* holder) {
  return [holder](const std::any& requester) {
    auto delegate = requesterOf<Delegate>(requester);
    return delegate && delegate.get() == holder;
  };
}

// Tells the requester: its success for code 0 (and `complete` replies),
// else its failure with the result.
template <typename Delegate, typename Success>
void answer(const std::any& requester, const std::shared_ptr<ServiceResultObject>& result, bool complete,
            Success success, void (Delegate::*failure)(const std::shared_ptr<ServiceResultObject>&)) {
  auto delegate = requesterOf<Delegate>(requester);
  if (!delegate) return;
  if (result->code == 0 && complete) {
    success(*delegate);
  } else {
    ((*delegate).*failure)(result);
  }
}

template <typename Delegate>
void clearIfHeld(std::weak_ptr<Delegate>& slot, const Delegate* holder) {
  if (slot.lock().get() == holder) slot.reset();
}

}  // namespace

std::shared_ptr<MessageService> MessageService::getInstance() {
  static const std::shared_ptr<MessageService> instance = [] {
    std::shared_ptr<MessageService> made(new MessageService);
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

MessageService::MessageService() : netImpl_(MessageServiceNetImpl::getInstance()) {}

void MessageService::clearGetMsgsDelegate(const GetMessagesDelegate* holder) { clearIfHeld(getMsgsDelegate_, holder); }

void MessageService::clearRegisterTokenDelegate(const RegisterTokenDelegate* holder) {
  clearIfHeld(registerTokenDelegate_, holder);
}

void MessageService::clearDelBoxMessageDelegate(const DeleteBoxMessageDelegate* holder) {
  clearIfHeld(delBoxMessageDelegate_, holder);
}

void MessageService::startRedMsgsWithModuleId(std::int64_t moduleId) {
  netImpl_->startRedMsgsWithModuleId(moduleId, delBoxMessageDelegate_);
}

void MessageService::cancelRedMsgsWithModuleId(const DeleteBoxMessageDelegate* holder) {
  netImpl_->cancelRedMsgsWithModuleId(startedFor(holder));
}

void MessageService::startGetMsgs() { netImpl_->startGetNewMsgs(getMsgsDelegate_); }

void MessageService::cancelGetMsgs(const GetMessagesDelegate* holder) { netImpl_->cancelGetNewMsgs(startedFor(holder)); }

void MessageService::startRegisterToken() {
  const auto switches = MessageSwitchManager::sharedManager();
  startRegisterToken(AppManager::sharedManager()->getApplicationToken(), false, switches->answerMeNotify(),
                     switches->systemNotify(), switches->ratedAsBestNotify(), switches->discussNotify(),
                     switches->askHelpNotify(), switches->adoptMeNotify(), switches->allAbleNotify(),
                     switches->soundNotify(), switches->vibrateNotify());
}

void MessageService::startRegisterToken(const std::string& token, bool /*isAnswerMsg*/, bool isQuestionMsg,
                                        bool isSystemMsg, bool isGoodMsg, bool isDiscussMsg, bool isAtMsg,
                                        bool isAdopt, bool isAllAble, bool isSound, bool isVibrate) {
  netImpl_->startRegisterToken(token, isQuestionMsg, isSystemMsg, isGoodMsg, isDiscussMsg, isAtMsg, isAdopt, isAllAble,
                               isSound, isVibrate, registerTokenDelegate_);
}

void MessageService::cancelRegisterToken(const RegisterTokenDelegate* holder) {
  netImpl_->cancelRegisterToken(startedFor(holder));
}

void MessageService::resultOfGetMsgs(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::optional<std::vector<std::shared_ptr<ScrollMessage>>>& messages,
                                     const std::any& requester) {
  answer<GetMessagesDelegate>(requester, result, messages.has_value(),
                              [&](GetMessagesDelegate& delegate) { delegate.didGetMsgsSuccess(*messages); },
                              &GetMessagesDelegate::didGetMsgsFail);
}

void MessageService::resultOfRedBoxMsg(const std::shared_ptr<ServiceResultObject>& result, std::int64_t moduleId,
                                       const std::any& requester) {
  answer<DeleteBoxMessageDelegate>(
      requester, result, true,
      [moduleId](DeleteBoxMessageDelegate& delegate) { delegate.didRedBoxMsgModuleSuccessWithType(moduleId); },
      &DeleteBoxMessageDelegate::didRedBoxMsgModuleFail);
}

void MessageService::resultOfRegisterToken(const std::shared_ptr<ServiceResultObject>& result,
                                           const std::any& requester) {
  answer<RegisterTokenDelegate>(requester, result, true,
                                [](RegisterTokenDelegate& delegate) { delegate.didRegisterTokenSuccess(); },
                                &RegisterTokenDelegate::didRegisterTokenFail);
}

}  // namespace kelvo
