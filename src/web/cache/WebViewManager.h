// What every web view of the application shares: the user agent they send.
// Process-wide singleton (sharedManager); main thread.
#pragma once

#include <memory>

namespace kelvo {

class WebViewManager {
 public:
  static constexpr const char* kUserAgentKey = "UserAgent";

  static std::shared_ptr<WebViewManager> sharedManager();

  // Registers the client identity string as the "UserAgent" default (the
  // registration domain), so that web views send it.
  void modifyWebviewUserAgent();

 private:
  WebViewManager() = default;
};

}  // namespace kelvo
