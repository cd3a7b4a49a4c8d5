/*
 * Sends open-interface requests through one shared HTTP client and reports each result to a weakly
 * held delegate. requestWithAccessToken resolves the URL against the base host. start then turns
 * the token and params into form fields, sends a GET or POST, and pins the request in a running
 * set. Completion and failure both lead to finish, which unpins the request and calls the delegate
 * at most once.
 */
#include "platform/sdk/WBHttpRequest.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpBody.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/HttpTransfer.h"
#include "platform/sdk/SdkCallLog.h"

namespace kelvo {
namespace {

// An override set here wins over the environment and the bundle; nullopt means unset, while an
// empty string counts as set.
std::optional<std::string>& setBaseURL() {
  static std::optional<std::string> url;
  return url;
}

// The requests on their way: each stays alive until its transfer ends.
std::set<std::shared_ptr<WBHttpRequest>>& running() {
  static std::set<std::shared_ptr<WBHttpRequest>> requests;
  return requests;
}

// One client serves every request, created on first use.
std::shared_ptr<HttpRequestManager> openAPIClient() {
  static const std::shared_ptr<HttpRequestManager> client = HttpRequestManager::create();
  return client;
}

std::string joinedURL(const std::string& base, const std::string& path) {
  if (path.find("://") != std::string::npos) return path;
  if (base.empty() || base.back() != '/') return base + "/" + path;
  return base + path;
}

}  // namespace

std::string WBHttpRequest::openAPIBaseURL() {
  if (setBaseURL()) return *setBaseURL();
  if (const char* value = std::getenv("KELVO_WEIBO_API_URL"); value && *value) return value;
  const Value info = Bundle::mainBundle()->objectForInfoDictionaryKey("KelvoWeiboAPIURL");
  return info.is_string() ? info.get<std::string>() : std::string();
}

std::size_t WBHttpRequest::runningCountForTesting() { return running().size(); }

void WBHttpRequest::setOpenAPIBaseURL(std::optional<std::string> url) { setBaseURL() = std::move(url); }

std::shared_ptr<WBHttpRequest> WBHttpRequest::requestWithAccessToken(
    const std::string& accessToken, const std::string& url, const std::string& httpMethod, const Value& params,
    const std::weak_ptr<WBHttpRequestDelegate>& delegate, const std::string& tag) {
  // Built with new because the constructor is private, which make_shared cannot reach.
  std::shared_ptr<WBHttpRequest> request(new WBHttpRequest);
  request->url_ = joinedURL(openAPIBaseURL(), url);
  request->httpMethod_ = httpMethod;
  request->tag_ = tag;
  request->delegate_ = delegate;
  request->start(accessToken, params);
  return request;
}

void WBHttpRequest::start(const std::string& accessToken, const Value& params) {
  FormFields fields{{"access_token", accessToken}};
  // Params that are not an object are ignored; non-string values are sent as their JSON text, so 5
  // becomes "5".
  if (params.is_object()) {
    for (const auto& [name, value] : params.items()) {
      fields.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  // The token stays out of the record: the log may be shown.
  SdkCallLog::record("WBHttpRequest " + httpMethod_ + " " + url_ + " tag " + tag_);
  auto client = openAPIClient();
  if (httpMethod_ == "GET") {
    // The query is joined with '?', or with '&' when the URL already has one.
    const char joiner = url_.find('?') == std::string::npos ? '?' : '&';
    transfer_ = client->GET(url_ + joiner + HttpBody::formUrlEncoded(fields));
  } else {
    transfer_ = client->POST(url_, fields);
  }
  // The running set holds the strong reference that keeps the request alive while only weak
  // captures point to it.
  running().insert(shared_from_this());
  std::weak_ptr<WBHttpRequest> weak = weak_from_this();
  // Weak captures avoid a cycle from the request through its transfer and callback back to itself.
  transfer_->setCompletion([weak](const std::shared_ptr<HttpTransfer>& transfer) {
    if (auto self = weak.lock()) self->finish(transfer);
  });
  transfer_->setFailure([weak](const std::shared_ptr<HttpTransfer>& transfer, const Error&) {
    if (auto self = weak.lock()) self->finish(transfer);
  });
}

void WBHttpRequest::finish(const std::shared_ptr<HttpTransfer>& transfer) {
  // Out of the running set before the delegate runs: it may start another
  // request, and this one must stay alive only for the call.
  auto self = shared_from_this();
  // The request leaves the running set even when its delegate is gone.
  running().erase(self);
  transfer_.reset();
  auto delegate = delegate_.lock();
  if (!delegate) return;
  const int status = transfer->response().statusCode;
  // A transport error or any status outside 200–299 counts as a failure.
  if (transfer->error() || status < 200 || status >= 300) {
    // Without a transport error, an error is built from the status, for example 404 gives "HTTP
    // status 404".
    Error error = transfer->error().value_or(Error{"WBHttpRequest", status, "HTTP status " + std::to_string(status)});
    delegate->requestDidFailWithError(*this, error);
    return;
  }
  const Bytes& body = transfer->body();
  delegate->requestDidFinishLoadingWithResult(*this, std::string(body.begin(), body.end()));
}

}  // namespace kelvo
