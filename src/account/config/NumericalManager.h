// The reward amounts that settings and inviting screens show, by kind (see
// NumericalConfig), read from the unified settings each time. Process-wide
// singleton (sharedManager); main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class NumericalManager {
 public:
  static std::shared_ptr<NumericalManager> sharedManager();

  // The amount of `kind` (0-7); 0 while the settings have no such section.
  std::int32_t getNumericalValueWithType(std::int64_t kind) const;

 private:
  NumericalManager() = default;
};

}  // namespace kelvo
