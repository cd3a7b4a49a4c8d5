// A community topic. For now known only by its id, as a push names it.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class CommunityArticle : public KVCObject {
 public:
  static constexpr const char* kClassName = "CommunityArticle";
  // Registers the class and its "articleID" with the class registry.
  static void registerClass();

  std::int64_t articleID() const { return articleID_; }
  void setArticleID(std::int64_t articleID) { articleID_ = articleID; }

 private:
  std::int64_t articleID_ = 0;
};

}  // namespace kelvo
