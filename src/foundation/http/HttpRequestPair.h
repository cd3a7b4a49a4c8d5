// What the HTTP client keeps with each running transfer: the transfer's
// source and whom to tell about it. Owned by the transfer; the delegate is
// held weakly and cleared when the transfer is stopped. Main thread.
#pragma once

#include <memory>

namespace kelvo {

class HttpRequestDelegate;
class HttpRequestSource;

struct HttpRequestPair {
  std::weak_ptr<HttpRequestDelegate> delegate;
  std::shared_ptr<HttpRequestSource> source;
};

}  // namespace kelvo
