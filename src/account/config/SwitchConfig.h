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

  bool isSupportTelecom = false;  // telecom phone binding is offered
  bool isUseMagicStick = false;  // the full-screen image preview shows its enhancement button
  bool hasAppRecommend = false;  // the discover page shows recommended apps (once the review flag is set)
  bool isSearchCompositionOn = false;  // the search input searches compositions as well as questions
};

}  // namespace kelvo
