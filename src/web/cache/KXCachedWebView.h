// A web view that serves a page from the local web cache when the cache
// holds its file: the file is loaded with the address's query and fragment
// kept, so the page's scripts still read their parameters. Without a
// record or file the request goes to the network as it was given. Main
// thread, like every web view.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UIWebView.h"

namespace kelvo {

class KXCachedWebView : public UIWebView {
 public:
  static std::shared_ptr<KXCachedWebView> create(CGRect frame = CGRectZero) { return make<KXCachedWebView>(frame); }

  // Loads the cached file of the request's address when there is one;
  // otherwise the request itself (method, headers, body and settings kept)
  // with its address repaired. A request whose address cannot be repaired
  // goes to the platform unchanged. Waits for the cache index.
  void loadRequest(const NSURLRequest& request) override;

  // The address with "http://" in front when it has no "://"; nothing when
  // the result is empty or not a valid address.
  static std::optional<std::string> reparirURL(const std::string& url);
  // The text before its last "?", or else before its last "#", or else all.
  static std::string pathWithoutParam(const std::string& path);
};

}  // namespace kelvo
