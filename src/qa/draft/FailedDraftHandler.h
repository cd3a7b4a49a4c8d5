// The shared rules of the two kinds of failed drafts (answers and
// supplements that did not send): kept in memory only, an ordered list per
// question id; a draft equal to one already listed is not added twice.
// Two drafts are equal when both texts are present and equal and the held
// draft's picture, else its picture address, else the absence of both
// matches the given draft. Pictures are compared by their JPEG bytes,
// which each draft encodes once. Owned by DraftManager; main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qa/draft/BaseDraftHandler.h"
#include "qa/model/Question.h"

namespace kelvo {

template <typename T>
class FailedDraftHandler : public BaseDraftHandler {
 public:
  using List = std::vector<std::shared_ptr<T>>;

  void saveDraft(const std::shared_ptr<Draft>& draft) override {
    auto failed = std::dynamic_pointer_cast<T>(draft);
    if (!failed || !failed->qId) return;
    List& list = drafts_[*failed->qId];
    if (!searchDraftArr(list, *failed)) list.push_back(std::move(failed));
  }

  // `key`: the question; its list (which stays held), or nothing.
  DraftTaken getDraftForKey(const std::shared_ptr<const Question>& key) override {
    if (!key || !key->questionId) return {};
    const auto found = drafts_.find(*key->questionId);
    if (found == drafts_.end()) return {};
    return DraftList(found->second.begin(), found->second.end());
  }

  void removeDraft(const std::shared_ptr<Draft>& draft) override {
    auto failed = std::dynamic_pointer_cast<T>(draft);
    if (!failed || !failed->qId) return;
    const auto found = drafts_.find(*failed->qId);
    if (found == drafts_.end()) return;
    List& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (isEqual(**it, *failed)) {
        list.erase(it);
        return;
      }
    }
  }

  // Question id -> failed drafts, oldest first.
  const std::map<std::string, List>& drafts() const { return drafts_; }

  static bool isEqual(const T& held, const T& given) {
    if (!held.content || !given.content || *held.content != *given.content) return false;
    if (held.image()) {
      if (!given.image()) return false;
      if (held.image() == given.image()) return true;
      return held.jpegData() == given.jpegData();
    }
    if (held.imgUrl) return held.imgUrl == given.imgUrl;
    return !given.image() && (!given.imgUrl || given.imgUrl->empty());
  }

 protected:
  using BaseDraftHandler::BaseDraftHandler;

 private:
  static bool searchDraftArr(const List& list, const T& draft) {
    for (const auto& held : list) {
      if (isEqual(*held, draft)) return true;
    }
    return false;
  }

  std::map<std::string, List> drafts_;
};

}  // namespace kelvo
