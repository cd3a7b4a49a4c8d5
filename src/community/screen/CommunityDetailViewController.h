// The thread screen of one community topic, given by setArticle (a topic
// may be known only by its id, as a push gives it). For now its interface
// file shows the title; the thread comes with the community screens' own
// work. Made from its interface file "CommunityDetailViewController" and
// pushed. Main thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class CommunityArticle;

class CommunityDetailViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "帖子详情";

  CommunityDetailViewController();
  // Registers the screen, its "article" and its interface file.
  static void registerClass();

  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  void setArticle(std::shared_ptr<CommunityArticle> article) { article_ = std::move(article); }

 private:
  std::shared_ptr<CommunityArticle> article_;
};

}  // namespace kelvo
