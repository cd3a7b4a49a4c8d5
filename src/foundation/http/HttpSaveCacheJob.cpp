#include "foundation/http/HttpSaveCacheJob.h"

#include "foundation/http/HttpCacheJobVisitor.h"

namespace kelvo {

void HttpSaveCacheJob::acceptVisitor(HttpCacheJobVisitor& visitor) { visitor.visitSaveCacheJob(*this); }

}  // namespace kelvo
