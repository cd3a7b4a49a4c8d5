// A versioned, ordered list of cache packages: what the server's or the
// bundle's package list becomes. A value held by its reader; one thread at
// a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelvo {

class KXWebLocalCacheSource;

class KXWebLocalCacheSourceList {
 public:
  using SourcePtr = std::shared_ptr<KXWebLocalCacheSource>;
  // Called with (package, index, stop); setting stop ends the walk.
  using EnumerationBlock = std::function<void(const SourcePtr& source, std::size_t index, bool& stop)>;

  std::int64_t version() const { return version_; }
  void setVersion(std::int64_t version) { version_ = version; }
  const std::vector<SourcePtr>& sources() const { return sources_; }
  std::size_t count() const { return sources_.size(); }

  // Appends `source` as it is; a null one is a programming error that
  // shows when it is read.
  void addSource(SourcePtr source);
  // Appends the elements that are packages (non-null), skipping the others.
  void addSourceFromArray(const std::vector<SourcePtr>& sources);

  // Nothing at or beyond count(). Throws kelvo::Exception "Invalid Object"
  // when the stored element is not a package.
  SourcePtr sourceAtIndex(std::size_t index) const;
  // In order; throws as sourceAtIndex does.
  void enumerateSourcesUsingBlock(const EnumerationBlock& block) const;

 private:
  const SourcePtr& checked(std::size_t index) const;

  std::int64_t version_ = 0;
  std::vector<SourcePtr> sources_;
};

}  // namespace kelvo
