#include "foundation/http/HttpRequestObserver.h"

namespace kelvo {

std::shared_ptr<HttpRequestObserver> HttpRequestObserver::observerWithHandler(HttpRequestHandler handler) {
  return std::make_shared<HttpRequestObserver>(std::move(handler));
}

}  // namespace kelvo
