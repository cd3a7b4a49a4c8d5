// The one network thread of the process: a libcurl multi handle that runs
// every transfer of every request manager. Requests and cancellations reach it
// through a locked queue and a wake-up; it reports each transfer's progress to
// a sink that it calls on the network thread. Created on first use, never
// destroyed. Internal to the HTTP client library (HttpRequestManager uses it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpResponse.h"

namespace kelvo {

// A request body: `head`, then the bytes `shared` points to (when set), then
// `tail`, sent one after another. A large piece (the file of a multipart
// form) is shared with its owner this way rather than copied into one buffer
// with the rest; its bytes must not change while the transfer runs.
struct RequestBody {
  Bytes head;
  std::shared_ptr<const Bytes> shared;
  Bytes tail;

  RequestBody() = default;
  // A body in one piece.
  RequestBody(Bytes bytes) : head(std::move(bytes)) {}  // NOLINT(implicit)

  std::size_t size() const { return head.size() + (shared ? shared->size() : 0) + tail.size(); }
  bool inOnePiece() const { return (!shared || shared->empty()) && tail.empty(); }
};

struct NetworkRequest {
  std::string url;
  // "GET" or "POST".
  std::string method = "GET";
  // Sent as given, in order (neither Accept-Encoding nor Expect belong here).
  std::vector<std::pair<std::string, std::string>> headers;
  // The Accept-Encoding header, sent exactly; replies in an encoding the
  // library knows (gzip, deflate) are decoded.
  std::string acceptEncoding = "gzip, deflate";
  // The POST body.
  RequestBody body;
  // Seconds the whole transfer may take; 0 or less: no limit.
  double timeoutSeconds = 60;
  // The most body bytes (decoded) the reply may have; past it the transfer
  // ends with URLError::kDataLengthExceedsMaximum. 0 or less: no limit.
  std::int64_t maxBodyBytes = 0;
};

struct NetworkEvent {
  enum class Kind {
    // The final response's status and headers; once, before any Data.
    Response,
    // More of the (decoded) body arrived: `count` bytes since the last
    // report, `total` so far, `expected` as the response declared it (-1
    // unknown). The bytes themselves stay on the network thread until Done.
    Data,
    // The request body went out: `count` more bytes, `total` so far,
    // `expected` the body's length.
    Upload,
    // The last event: `bytes` holds the whole body received (decoded);
    // `error` is set when the transfer failed in transport.
    Done,
  };
  Kind kind = Kind::Done;
  HttpResponse response;
  Bytes bytes;
  std::int64_t count = 0;
  std::int64_t total = 0;
  std::int64_t expected = -1;
  std::optional<Error> error;
};

// Called on the network thread, in event order; must not block.
using NetworkEventSink = std::function<void(std::vector<NetworkEvent>)>;

class NetworkThread {
 public:
  // Each transfer's receive buffer. libcurl allocates it (this size and one
  // byte) for every transfer and frees it at the end. Under the allocator's
  // 128 KiB mapping threshold it comes from the heap, reused; above it every
  // request, however small its reply, would map and unmap fresh pages (and
  // make the other threads' page tables be flushed).
  static constexpr long kReceiveBufferBytes = 120 * 1024;

  static NetworkThread& shared();
  // The shared thread when something has made it, else null (asking does
  // not start one).
  static NetworkThread* sharedIfStarted();

  // Any thread. Queues `request`; returns the id that cancel() takes.
  std::uint64_t start(NetworkRequest request, NetworkEventSink sink);
  // Any thread. Stops the transfer; its sink gets nothing once the network
  // thread has taken the cancellation (events sent before may still be
  // queued wherever the sink put them). Unknown or finished ids: nothing.
  void cancel(std::uint64_t id);

  // How many transfers have ended; a transfer counts just before its last
  // events go to its sink.
  std::uint64_t finishedCountForTesting() const;
  // How many transfers were started and have not ended (finished, failed or
  // cancelled) yet; a finished one leaves this count after its last events
  // went to its sink.
  std::uint64_t inFlightCountForTesting() const;
  // "METHOD url" of each of those transfers, oldest first.
  std::vector<std::string> inFlightRequestsForTesting() const;

 private:
  NetworkThread();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo
