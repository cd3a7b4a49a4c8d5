// Server switches for features of several screens: telecom phone binding,
// the image preview's enhancement button, recommended apps, composition search.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class SwitchConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // Telecom phone binding is offered.
  bool isSupportTelecom = false;
  // The full-screen image preview shows its enhancement button.
  bool isUseMagicStick = false;
  // The discover page shows recommended apps (once the review flag is set).
  bool hasAppRecommend = false;
  // The search input searches compositions as well as questions.
  bool isSearchCompositionOn = false;
};

}  // namespace kelvo
