// The praise state of an answer: how many praised it and whether the current
// user may still praise. A plain value object held by std::shared_ptr by its
// answer; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Praise : public KVCObject {
 public:
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  Praise();
  ~Praise() override;

  // A new praise of `count` praises that the user may (`enable`) still give;
  // not a new praise.
  static std::shared_ptr<Praise> praiseWithCount(std::int64_t count, bool enable);

  std::int64_t praiseCnt = 0;
  // Only a mapping fills it.
  std::int64_t newPraiseCnt = 0;
  // False once the current user praised the answer.
  bool isEnablePraise = false;
  // Set by the answer row while a tap on praise is under way.
  bool isNewPraise = false;
};

}  // namespace kelvo
