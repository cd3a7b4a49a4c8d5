// One running HTTP transfer of a request manager: what was asked, the
// response and body as they arrive, how it ended, and the caller's handlers
// and user info. Made by HttpRequestManager and shared with the caller; the
// manager keeps it while it runs. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ResponseCheck.h"

namespace kelvo {

class HttpRequestManager;

class HttpTransfer {
 public:
  enum class State { Running, Finished, Failed, Cancelled };

  // The reply arrived and the manager's response checks accepted it.
  using CompletionHandler = std::function<void(const std::shared_ptr<HttpTransfer>&)>;
  // A transport failure or a refused reply; the transfer keeps whatever
  // response and body arrived.
  using FailureHandler = std::function<void(const std::shared_ptr<HttpTransfer>&, const Error&)>;
  // Bytes in this step, bytes so far, bytes expected (-1 when unknown).
  using ProgressHandler =
      std::function<void(std::int64_t bytesThisChunk, std::int64_t totalBytes, std::int64_t totalExpected)>;

  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // The URL as the request was made with it.
  const std::string& url() const { return url_; }
  // "GET" or "POST".
  const std::string& method() const { return method_; }

  // Free for the caller, e.g. to find its own record of the transfer again.
  std::map<std::string, std::any, std::less<>>& userInfo() { return userInfo_; }

  State state() const { return state_; }
  bool isRunning() const { return state_ == State::Running; }
  // Status 0 and no headers until the response arrives.
  const HttpResponse& response() const { return response_; }
  // The whole body (decoded) once finished; what arrived, on failure. Empty
  // while running: the body is handed over at the end, and progress reports
  // say how much has arrived.
  const Bytes& body() const { return body_; }
  // The body handed over without a copy, for its one reader once the
  // transfer has ended; body() is empty afterwards.
  Bytes takeBody() { return std::exchange(body_, {}); }
  // How a failed transfer failed (kCancelled for a cancelled one); nullopt
  // while running and when finished.
  const std::optional<Error>& error() const { return error_; }

  // Handlers, all called on the main thread, on later turns of the run loop
  // than the call that started the transfer, so setting them right after
  // starting catches every report. Progress always comes before the end.
  // Exactly one of completion and failure is called, once; a cancelled
  // transfer calls nothing at all from the moment it is cancelled. Handlers
  // are dropped when the transfer ends, so they may hold the transfer.
  void setCompletion(CompletionHandler handler) { completion_ = std::move(handler); }
  void setFailure(FailureHandler handler) { failure_ = std::move(handler); }
  // As the body arrives (at most once per turn of the network thread); the
  // chunk counts add up to the total.
  void setDownloadProgress(ProgressHandler handler) { downloadProgress_ = std::move(handler); }
  // As the request body goes out.
  void setUploadProgress(ProgressHandler handler) { uploadProgress_ = std::move(handler); }

 private:
  friend class HttpRequestManager;

  HttpTransfer(std::string method, std::string url) : url_(std::move(url)), method_(std::move(method)) {}
  void dropHandlers();

  const std::string url_;
  const std::string method_;
  // Looked up by C string without making a std::string of it.
  std::map<std::string, std::any, std::less<>> userInfo_;
  State state_ = State::Running;
  HttpResponse response_;
  Bytes body_;
  std::optional<Error> error_;

  CompletionHandler completion_;
  FailureHandler failure_;
  ProgressHandler downloadProgress_;
  ProgressHandler uploadProgress_;

  // Taken from the manager at the start, so later changes of the manager
  // affect only later transfers.
  std::shared_ptr<const std::vector<ResponseCheck>> checks_;
  bool handlesCookies_ = true;
  std::uint64_t networkId_ = 0;
};

}  // namespace kelvo
