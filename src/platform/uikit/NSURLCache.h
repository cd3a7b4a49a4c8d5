// The URL loading system's shared cache as web pages see it. Its one
// operation here empties the web engine's memory and disk caches; a process
// that never showed a web view has nothing to empty and loads no engine.
// Singleton (sharedURLCache); main thread only.
#pragma once

#include <memory>

namespace kelvo {

class NSURLCache {
 public:
  static std::shared_ptr<NSURLCache> sharedURLCache();

  void removeAllCachedResponses();
};

}  // namespace kelvo
