// Where the local web cache lives and whether it must be rebuilt from the
// initial package. The application hands a subclass to the cache facade,
// which keeps it in the config center. A value object; its getters may be
// called from any thread once it is handed over.
#pragma once

#include <optional>
#include <string>

namespace kelvo {

class KXWebLocalCacheConfig {
 public:
  KXWebLocalCacheConfig() = default;
  virtual ~KXWebLocalCacheConfig() = default;

  // The cache root: the path set, or "KXWC" in Documents when none is set
  // (the default is answered, never stored).
  std::string localCachePath() const;
  void setLocalCachePath(std::optional<std::string> path) { localCachePath_ = std::move(path); }

  // True when the cache must be cleared and refilled from the initial
  // package. The stored value (false unless set); subclasses compute it.
  virtual bool firstLoad() const { return firstLoad_; }
  void setFirstLoad(bool firstLoad) { firstLoad_ = firstLoad; }
  // Called once on the main queue when a first load has filled the cache
  // from the initial package (or had nothing to fill it with). A subclass
  // that computes firstLoad records it here, so that a start that ended
  // before this point rebuilds the cache again.
  virtual void firstLoadDidComplete() const {}

 private:
  std::optional<std::string> localCachePath_;
  bool firstLoad_ = false;
};

}  // namespace kelvo
