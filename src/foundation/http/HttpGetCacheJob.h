// A read of the response cache. An asynchronous read carries the caller's
// handler, which the index answers through the main queue; a synchronous read
// has none and takes the answer directly. Made by HttpCacheManager, consumed
// once by the index.
#pragma once

#include "foundation/http/HttpCacheJob.h"
#include "foundation/http/HttpResponseCache.h"

namespace kelvo {

class HttpGetCacheJob : public HttpCacheJob {
 public:
  // visitor.visitGetCacheJob(*this).
  void acceptVisitor(HttpCacheJobVisitor& visitor) override;

  // Called once on the main queue with the stored bytes or nullopt; empty
  // for a synchronous read.
  HttpResponseCache::GetBlock handler;
};

}  // namespace kelvo
