// The one draft store of the process: for the current user (the last one a
// call named), one handler per draft kind, made on first need. A call for
// another user first releases every handler (the persisting kinds save as
// they go, failed drafts are dropped); so does a memory warning. Kinds:
// 0 question, 1 answer (per question), 2 community post, 3 failed answers,
// 4 failed supplements (per question, memory only); any other kind has no
// handler: saving it is ignored, taking it gives nothing. Process-wide
// (getInstance); main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "qa/draft/BaseDraftHandler.h"

namespace kelvo {

class User;

class DraftManager {
 public:
  enum DraftType : std::uint64_t {
    kDraftTypeQuestion = 0,
    kDraftTypeAnswer = 1,
    kDraftTypeCommunity = 2,
    kDraftTypeFailedAnswer = 3,
    kDraftTypeFailedSupply = 4,
  };
  // The user id of calls made without a user.
  static constexpr const char* kDefaultUserId = "defaultUserId";

  static std::shared_ptr<DraftManager> getInstance();
  // A store of its own, as a new process would have; letting it go without
  // a memory warning or a change of user saves nothing, as a killed process.
  static std::shared_ptr<DraftManager> makeForTesting();
  // Lets the shared store go the same way; the next getInstance() makes a
  // new one.
  static void resetForTesting();
  ~DraftManager();

  void saveDraft(const std::shared_ptr<Draft>& draft, std::uint64_t draftType, const std::shared_ptr<User>& user);
  // `key`: the question, for kinds 1, 3 and 4.
  DraftTaken getDraftWithUser(const std::shared_ptr<User>& user, std::uint64_t draftType,
                              const std::shared_ptr<const Question>& key);
  void removeDraft(const std::shared_ptr<Draft>& draft, std::uint64_t draftType, const std::shared_ptr<User>& user);
  // Points the store at `user` (no user: the "defaultUserId" store), letting
  // the previous user's handlers go when the user changes, and hands out
  // nothing: a kind given out once stays stored for its next taker.
  void switchToUser(const std::shared_ptr<User>& user);

  // The user whose handlers are held; empty before the first call.
  const std::string& userId() const { return userId_; }
  // The handler of a kind, when one is held.
  std::shared_ptr<BaseDraftHandler> handlerForTesting(std::uint64_t draftType) const;

 private:
  DraftManager();
  void observeMemoryWarnings();
  std::shared_ptr<BaseDraftHandler> handlerFor(const std::shared_ptr<User>& user, std::uint64_t draftType);
  void releaseHandlers();

  std::map<std::uint64_t, std::shared_ptr<BaseDraftHandler>> draftHandlerDic_;
  std::string userId_;
  ObserverToken memoryObserver_ = 0;
};

}  // namespace kelvo
