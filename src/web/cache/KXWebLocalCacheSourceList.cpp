/*
 * Stores packages in order and checks them when they are read. addSource stores any pointer as
 * given and addSourceFromArray drops null ones; sourceAtIndex and enumerateSourcesUsingBlock both
 * read through checked, which throws on a stored null.
 */
#include "web/cache/KXWebLocalCacheSourceList.h"

#include <utility>

#include "platform/foundation/Exception.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

void KXWebLocalCacheSourceList::addSource(SourcePtr source) { sources_.push_back(std::move(source)); }

void KXWebLocalCacheSourceList::addSourceFromArray(const std::vector<SourcePtr>& sources) {
  for (const auto& source : sources) {
    if (source) sources_.push_back(source);
  }
}

const KXWebLocalCacheSourceList::SourcePtr& KXWebLocalCacheSourceList::checked(std::size_t index) const {
  const SourcePtr& source = sources_[index];
  if (!source) throw Exception("Invalid Object", "Object in KXWebLocalCacheSourceList is not KXWebLocalCacheSource!");
  return source;
}

KXWebLocalCacheSourceList::SourcePtr KXWebLocalCacheSourceList::sourceAtIndex(std::size_t index) const {
  // An index past the end answers nullptr without throwing; only a stored null element throws.
  if (index >= sources_.size()) return nullptr;
  return checked(index);
}

void KXWebLocalCacheSourceList::enumerateSourcesUsingBlock(const EnumerationBlock& block) const {
  bool stop = false;
  // stop is tested before each next index, so setting it ends the walk after the current call; a
  // throw from checked ends it partway through.
  for (std::size_t i = 0; i < sources_.size() && !stop; ++i) block(checked(i), i, stop);
}

}  // namespace kelvo
