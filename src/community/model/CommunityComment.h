// One floor of a community thread: the thread (article) it belongs to and
// its floor number. A value-like model held by shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class CommunityArticle;

class CommunityComment : public KVCObject {
 public:
  static constexpr const char* kClassName = "CommunityComment";
  // Registers the class, its "article" and "floorNumber".
  static void registerClass();

  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  void setArticle(std::shared_ptr<CommunityArticle> article) { article_ = std::move(article); }
  std::int64_t floorNumber() const { return floorNumber_; }
  void setFloorNumber(std::int64_t floorNumber) { floorNumber_ = floorNumber; }

 private:
  std::shared_ptr<CommunityArticle> article_;
  std::int64_t floorNumber_ = 0;
};

}  // namespace kelvo
