// One advert picture of the store, its title and the page it leads to. An
// element of the store banner section of the unified settings and of the
// store advert replies; a plain model, main thread.
#pragma once

#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class StoreAd : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::string picUrl;
  std::string url;
  std::string title;
};

}  // namespace kelvo
