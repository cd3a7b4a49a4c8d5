// Module 8 of the message box: a reply in the community. Its comment is the
// reply floor, whose topic holds the user's own post and whose user is the
// writer; it opens the community thread at that floor. Held by shared_ptr;
// main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "messages/model/ModuleMessage.h"

namespace kelvo {

class CommunityComment;

class CommunityMessage : public ModuleMessage {
 public:
  static constexpr const char* kClassName = "CommunityMessage";
  // Registers the class (with the other message classes and the comment's
  // classes), once.
  static void registerClass();

  CommunityMessage();

  const std::shared_ptr<CommunityComment>& communityComment() const { return communityComment_; }
  void setCommunityComment(std::shared_ptr<CommunityComment> comment) { communityComment_ = std::move(comment); }
  // The floor of the user that the reply quotes.
  std::int64_t quoteCommentId = 0;

 private:
  std::shared_ptr<CommunityComment> communityComment_;
};

}  // namespace kelvo
