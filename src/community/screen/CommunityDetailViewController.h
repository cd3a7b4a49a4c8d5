// The thread screen of one community topic, given by setArticle (a topic
// may be known only by its id, as a push gives it). For now its interface
// file shows the title; the thread comes with the community screens' own
// work. Made from its interface file "CommunityDetailViewController" and
// pushed. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class CommunityArticle;
class CommunityMessage;

class CommunityDetailViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "帖子详情";

  CommunityDetailViewController();
  // Registers the screen, its "article" and its interface file.
  static void registerClass();

  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  void setArticle(std::shared_ptr<CommunityArticle> article) { article_ = std::move(article); }
  // Opens on the thread and floor of `message`'s comment; a message without
  // a comment keeps the thread set before.
  void setMessage(std::shared_ptr<CommunityMessage> message);
  const std::shared_ptr<CommunityMessage>& message() const { return message_; }
  // The floor to show first; 0 for the thread's start.
  std::int64_t floorNumber() const { return floorNumber_; }

 private:
  std::shared_ptr<CommunityArticle> article_;
  std::shared_ptr<CommunityMessage> message_;
  std::int64_t floorNumber_ = 0;
};

}  // namespace kelvo
