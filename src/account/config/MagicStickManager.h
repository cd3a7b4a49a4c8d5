// Whether the full-screen image preview offers its enhancement (magic stick)
// button, read from the unified settings' switches each time. Process-wide
// singleton (sharedManager); main thread.
#pragma once

#include <memory>

namespace kelvo {

class MagicStickManager {
 public:
  static std::shared_ptr<MagicStickManager> sharedManager();

  // The switch section's isUseMagicStick; YES while there is no such section.
  bool isUseMagicStick() const;

 private:
  MagicStickManager() = default;
};

}  // namespace kelvo
