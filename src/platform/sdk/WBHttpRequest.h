// Stand-in of the Sina Weibo library's open-interface request: sent through
// the client's HTTP stack to the configured open-interface host (on this
// machine a local server), with the access token as the "access_token"
// field. The request keeps itself alive until it ends and then tells its
// delegate, once, on the main thread. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HttpTransfer;
class WBHttpRequest;

class WBHttpRequestDelegate {
 public:
  virtual ~WBHttpRequestDelegate() = default;
  // request:didFinishLoadingWithResult:: the reply's body as text.
  virtual void requestDidFinishLoadingWithResult(const WBHttpRequest& request, const std::string& result) = 0;
  // request:didFailWithError:: no reply, or a reply with an HTTP error status.
  virtual void requestDidFailWithError(const WBHttpRequest& request, const Error& error) = 0;
};

class WBHttpRequest : public std::enable_shared_from_this<WBHttpRequest> {
 public:
  // requestWithAccessToken:url:httpMethod:params:delegate:withTag:. `url` is
  // a path under the open-interface host ("2/statuses/update.json") or a
  // full address; `params` an object of texts, sent in the query for "GET"
  // and as a URL-form body otherwise. The delegate is not retained.
  static std::shared_ptr<WBHttpRequest> requestWithAccessToken(const std::string& accessToken, const std::string& url,
                                                               const std::string& httpMethod, const Value& params,
                                                               const std::weak_ptr<WBHttpRequestDelegate>& delegate,
                                                               const std::string& tag);

  // The open-interface host: the value set here, else KELVO_WEIBO_API_URL,
  // else the bundle's "KelvoWeiboAPIURL"; empty when none.
  static std::string openAPIBaseURL();
  static void setOpenAPIBaseURL(std::optional<std::string> url);

  // How many requests have not ended yet.
  static std::size_t runningCountForTesting();

  const std::string& tag() const { return tag_; }
  const std::string& url() const { return url_; }
  const std::string& httpMethod() const { return httpMethod_; }

 private:
  WBHttpRequest() = default;
  void start(const std::string& accessToken, const Value& params);
  void finish(const std::shared_ptr<HttpTransfer>& transfer);

  std::string url_;
  std::string httpMethod_;
  std::string tag_;
  std::weak_ptr<WBHttpRequestDelegate> delegate_;
  std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace kelvo
