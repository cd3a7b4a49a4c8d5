/*
 * Registers Praise's four properties with the class registry once, and builds praises from a
 * count.
 */
#include "qa/model/Praise.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

Praise::Praise() = default;
Praise::~Praise() = default;

void Praise::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<Praise>("Praise")
        .property("praiseCnt", &Praise::praiseCnt)
        .property("newPraiseCnt", &Praise::newPraiseCnt)
        .property("isEnablePraise", &Praise::isEnablePraise)
        .property("isNewPraise", &Praise::isNewPraise);
  });
}

// Sets only praiseCnt and isEnablePraise, so newPraiseCnt stays 0 and isNewPraise false;
// praiseWithCount(5, false) gives 5 praises with isEnablePraise false.
std::shared_ptr<Praise> Praise::praiseWithCount(std::int64_t count, bool enable) {
  auto praise = std::make_shared<Praise>();
  praise->praiseCnt = count;
  praise->isEnablePraise = enable;
  return praise;
}

}  // namespace kelvo
