// Plug-in through which a page sends HTTP requests through the client's own
// request pipeline (its headers, login cookies, response cache and duplicate
// policy). Text replies come back as they are; raw replies (bit 32) as
// Base64, encoded off the main thread; a failed request as the error with
// the sentence the client shows for that kind of failure. One per page controller, with its
// own request service; the pages that may use it are those the page
// controller trusts. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/sdk/hybrid/CDVPlugin.h"
#include "web/hybrid/Base64EncoderDelegate.h"

namespace kelvo {

class Base64Encoder;
class KXHttpRequestService;

class CDVHttpClient : public CDVPlugin, public Base64EncoderDelegate {
 public:
  static constexpr const char* kHttpRequestType = "HttpRequestType";
  static constexpr const char* kHttpCachePolicy = "HttpCachePolicy";
  static constexpr const char* kHttpExpiredSecond = "HttpExpiredSecond";
  static constexpr const char* kHttpResponseDataType = "HttpResponseDataType";
  static constexpr const char* kHttpDuplicatePolicy = "HttpDuplicatePolicy";

  // Texts of the failures a page could otherwise wait on for ever.
  static constexpr const char* kEmptyURLError = "request target URL is empty";
  static constexpr const char* kURLNotTextError = "request target URL is not text";
  static constexpr const char* kOptionsNotDictionaryError = "request options are not a dictionary";

  CDVHttpClient();
  ~CDVHttpClient() override;

  void pluginInitialize() override;
  void dispose() override;

  // 0: target URL, 1: values, 2: options (see the keys above).
  void request(const CDVInvokedUrlCommand& command);
  void didEncodeFinish(std::string text, const std::string& key) override;

  const std::shared_ptr<Base64Encoder>& base64Encoder() const { return base64Encoder_; }

 private:
  void sendError(const std::string& callbackId, const std::string& text);

  std::shared_ptr<KXHttpRequestService> httpService_;
  std::shared_ptr<Base64Encoder> base64Encoder_;
  // The caller object of each running request (its page callback id); the
  // request service holds it weakly, so dropping it drops the reply.
  std::map<std::string, std::shared_ptr<std::string>> callers_;
};

}  // namespace kelvo
