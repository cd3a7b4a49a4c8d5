// AopAspect, the advice: one block registered for a method, run before (0),
// instead of (1) or after (2) the method. A value held by std::shared_ptr; main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/MethodHooks.h"

namespace kelvo {

class AopAspect {
 public:
  static constexpr std::int32_t kBefore = 0;
  static constexpr std::int32_t kInstead = 1;
  static constexpr std::int32_t kAfter = 2;
  // Takes the invocation of the intercepted call.
  using Block = std::function<void(Invocation& invocation)>;

  // aspectWithType:usingBlock:.
  static std::shared_ptr<AopAspect> aspectWithType(std::int32_t type, Block block) {
    return std::make_shared<AopAspect>(type, std::move(block));
  }
  AopAspect(std::int32_t type, Block block) : type(type), block(std::move(block)) {}

  std::int32_t type;
  Block block;
};

}  // namespace kelvo
