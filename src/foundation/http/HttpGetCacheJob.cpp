#include "foundation/http/HttpGetCacheJob.h"

#include "foundation/http/HttpCacheJobVisitor.h"

namespace kelvo {

void HttpGetCacheJob::acceptVisitor(HttpCacheJobVisitor& visitor) { (void)visitor.visitGetCacheJob(*this); }

}  // namespace kelvo
