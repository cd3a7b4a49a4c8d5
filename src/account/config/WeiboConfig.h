// The topic text that Weibo shares carry.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class WeiboConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::string weiboTopic;
};

}  // namespace kelvo
