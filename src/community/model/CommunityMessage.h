// A message that opens a community thread at a floor: the comment it refers
// to (which knows its thread). Held by shared_ptr; main thread.
#pragma once

#include <memory>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class CommunityComment;

class CommunityMessage : public KVCObject {
 public:
  static constexpr const char* kClassName = "CommunityMessage";
  // Registers the class and its "communityComment".
  static void registerClass();

  const std::shared_ptr<CommunityComment>& communityComment() const { return communityComment_; }
  void setCommunityComment(std::shared_ptr<CommunityComment> comment) { communityComment_ = std::move(comment); }

 private:
  std::shared_ptr<CommunityComment> communityComment_;
};

}  // namespace kelvo
