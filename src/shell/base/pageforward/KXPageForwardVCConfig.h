// The settings of one class the page-forward registry opens: an entry of
// the bundle list "PageForwardMap", applied key by key through the class
// registry, so the list's keys are exactly these property names.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class KXPageForwardVCConfig : public KVCObject {
 public:
  // The keys a settings dictionary may hold.
  static constexpr const char* kKeys[] = {"className", "initSelector", "isAnim", "isKeepLastPage", "appearType"};

  static void registerClass();

  std::string className_;  // "className", informative
  // The initialiser to create the screen with; empty: the class's default.
  std::string initSelector;
  bool isAnim = false;
  // Keep the current top screen when pushing.
  bool isKeepLastPage = false;
  // 0 push, 1 present; other values show nothing.
  std::int64_t appearType = 0;
};

}  // namespace kelvo
