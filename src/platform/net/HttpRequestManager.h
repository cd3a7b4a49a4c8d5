// The HTTP client library's request manager: starts GET, URL-form POST and
// multipart POST transfers, lists the running ones and cancels them one by one
// or all at once. Each transfer has its own headers and time-out; the manager
// holds the response checks and the cookie setting. Held by std::shared_ptr
// (create()); main thread only. Transfers run on the process's one network
// thread and report back on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/net/HttpBody.h"
#include "platform/net/ResponseCheck.h"

namespace kelvo {

class HttpTransfer;
struct NetworkEvent;
struct RequestBody;

class HttpRequestManager : public std::enable_shared_from_this<HttpRequestManager> {
 public:
  // Request headers in order. A later header of the same name (compared
  // case-insensitively) replaces an earlier one.
  using Headers = std::vector<std::pair<std::string, std::string>>;

  static constexpr double kDefaultTimeoutSeconds = 60;

  static std::shared_ptr<HttpRequestManager> create();
  // Cancels the transfers still running: they report nothing.
  ~HttpRequestManager();
  HttpRequestManager(const HttpRequestManager&) = delete;
  HttpRequestManager& operator=(const HttpRequestManager&) = delete;

  // Each starts a transfer of a full URL (its query included) and returns it
  // running; it ends on a later turn of the run loop, through its handlers.
  // Nothing fails here: a bad URL ends as a failure like any other.
  //
  // `headers` are sent as given, with these rules: "Accept-Encoding" is
  // "gzip, deflate" unless the caller sets it (then exactly the caller's
  // value goes out); replies in gzip or deflate are decoded. A "Cookie" header
  // of the caller replaces the stored cookies. `timeoutSeconds` bounds the
  // whole transfer (0 or less: no limit); running out is a failure with
  // URLError::kTimedOut.
  std::shared_ptr<HttpTransfer> GET(const std::string& url, const Headers& headers = {},
                                    double timeoutSeconds = kDefaultTimeoutSeconds);
  // A URL-form body (see HttpBody::formUrlEncoded), sent as
  // "application/x-www-form-urlencoded; charset=utf-8" unless the caller sets
  // a Content-Type. `fields` as HttpBody::formFields takes them (throws
  // kelvo::Exception for a non-object, before anything starts).
  std::shared_ptr<HttpTransfer> POST(const std::string& url, const Value& fields, const Headers& headers = {},
                                     double timeoutSeconds = kDefaultTimeoutSeconds);
  std::shared_ptr<HttpTransfer> POST(const std::string& url, const FormFields& fields, const Headers& headers = {},
                                     double timeoutSeconds = kDefaultTimeoutSeconds);
  // A multipart/form-data body: the fields, then `file`. Its Content-Type
  // (with the boundary) always replaces the caller's.
  std::shared_ptr<HttpTransfer> POSTMultipart(const std::string& url, const Value& fields, const FilePart& file,
                                              const Headers& headers = {},
                                              double timeoutSeconds = kDefaultTimeoutSeconds);
  std::shared_ptr<HttpTransfer> POSTMultipart(const std::string& url, const FormFields& fields,
                                              const FilePart& file, const Headers& headers = {},
                                              double timeoutSeconds = kDefaultTimeoutSeconds);

  // Any method, with `body` sent byte for byte; its Content-Type is the
  // caller's, if any.
  std::shared_ptr<HttpTransfer> request(const std::string& method, const std::string& url, Bytes body,
                                        const Headers& headers = {},
                                        double timeoutSeconds = kDefaultTimeoutSeconds);

  // The running transfers, in the order they were started.
  std::vector<std::shared_ptr<HttpTransfer>> operations() const { return operations_; }
  // Stops a running transfer of this manager; from now on it reports
  // nothing, not even reports already on their way. Anything else: nothing.
  void cancel(const std::shared_ptr<HttpTransfer>& transfer);
  void cancelAll();

  // The checks a reply must pass (any one of them) to complete rather than
  // fail; see ResponseCheck::validate. Default: one check, status 200-299,
  // any content type. Applies to transfers started afterwards.
  void setResponseChecks(std::vector<ResponseCheck> checks) {
    checks_ = std::make_shared<const std::vector<ResponseCheck>>(std::move(checks));
  }
  const std::vector<ResponseCheck>& responseChecks() const { return *checks_; }

  // Whether transfers send the cookies of the shared cookie storage and
  // store the replies' Set-Cookie headers into it. Default true. Applies to
  // transfers started afterwards.
  void setHandlesCookies(bool handles) { handlesCookies_ = handles; }
  bool handlesCookies() const { return handlesCookies_; }

  // The most bytes a reply's body may have once decoded (a compressed reply
  // counts what it inflates to); a transfer whose reply grows past it is
  // stopped and fails with URLError::kDataLengthExceedsMaximum. 0 or less:
  // no limit (the default). Applies to transfers started afterwards.
  void setMaximumResponseBytes(std::int64_t bytes) { maximumResponseBytes_ = bytes; }
  std::int64_t maximumResponseBytes() const { return maximumResponseBytes_; }

 private:
  HttpRequestManager();
  std::shared_ptr<HttpTransfer> start(const std::string& method, const std::string& url, Headers headers,
                                      RequestBody body, const std::string& contentType, bool contentTypeReplaces,
                                      double timeoutSeconds);
  // Takes the body out of a Done event.
  void handle(const std::shared_ptr<HttpTransfer>& transfer, NetworkEvent& event);
  void removeOperation(const HttpTransfer* transfer);

  std::vector<std::shared_ptr<HttpTransfer>> operations_;
  // Shared with the transfers started under them; a new list replaces the
  // pointer, never the list a running transfer holds.
  std::shared_ptr<const std::vector<ResponseCheck>> checks_;
  bool handlesCookies_ = true;
  std::int64_t maximumResponseBytes_ = 0;
};

}  // namespace kelvo
