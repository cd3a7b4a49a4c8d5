// A stored response-cache entry, or a request to store one: a save job
// carries the reply body until the worker has written it; the index keeps the
// same record (without the body) for every entry on disk. Value type, held by
// the worker's job list and then by the index.
#pragma once

#include <cstdint>

#include "foundation/http/HttpCacheJob.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HttpSaveCacheJob : public HttpCacheJob {
 public:
  // visitor.visitSaveCacheJob(*this).
  void acceptVisitor(HttpCacheJobVisitor& visitor) override;

  // Expiry, seconds since 1970 UTC.
  double expired = 0;
  // The body to write; emptied once the write was tried.
  Bytes cached;
  // Bytes of the body (of the file, for an indexed entry).
  std::uint64_t size = 0;
};

}  // namespace kelvo
