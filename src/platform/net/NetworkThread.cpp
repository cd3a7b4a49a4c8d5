#include "platform/net/NetworkThread.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>

#include <curl/curl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/foundation/Exception.h"
#include "platform/net/URLError.h"

namespace kelvo {
namespace {

struct Job {
  std::uint64_t id = 0;
  CURL* easy = nullptr;  // taken from the network thread's spares when added
  curl_slist* headers = nullptr;
  NetworkRequest request;  // until the easy handle is set up
  // CURLOPT_POSTFIELDS points at its head until the transfer ends, or, for
  // a body in pieces, libcurl reads it from `bodyRead` on.
  RequestBody body;
  std::size_t bodyRead = 0;
  NetworkEventSink sink;
  std::vector<NetworkEvent> pending;
  void emit(NetworkEvent e) { pending.push_back(std::move(e)); }
  void flush() { if (!pending.empty()) sink(std::exchange(pending, {})); }

  HttpResponse response;  // headers of the response being read; handed over once sent
  bool responseSent = false;
  std::int64_t expectedLength = -1;  // the sent response's expectedContentLength
  std::int64_t received = 0;
  // The body is gathered here and handed over whole with Done, so the main
  // thread never copies a growing body; it hears only how much arrived.
  Bytes receivedBody;
  std::int64_t maxBodyBytes = 0;  // 0: no limit
  bool tooLarge = false;
  curl_off_t uploaded = 0;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Job() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// Headers arrive a line at a time, for every response on the way: a 100
// Continue, each redirect, then the final one. A status line starts a new
// response, so only the final response's headers are left at the end.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t length = size * count;
  std::string_view line(data, length);
  if (line.substr(0, 5) == "HTTP/") {
    job->response.headers.clear();
    return length;
  }
  const bool folded = !line.empty() && (line.front() == ' ' || line.front() == '\t');
  line = trim(line);
  if (line.empty()) return length;
  if (folded) {
    if (!job->response.headers.empty()) {
      job->response.headers.back().second += ' ';
      job->response.headers.back().second += line;
    }
    return length;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return length;
  job->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                     std::string(trim(line.substr(colon + 1))));
  return length;
}

void sendResponse(Job& job) {
  if (job.responseSent) return;
  long status = 0;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status == 0) return;
  job.responseSent = true;
  job.response.statusCode = static_cast<int>(status);
  char* url = nullptr;
  if (curl_easy_getinfo(job.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) job.response.url = url;
  curl_off_t length = -1;
  curl_easy_getinfo(job.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  job.response.expectedContentLength = job.response.header("Content-Encoding") ? -1 : length;
  job.expectedLength = job.response.expectedContentLength;
  NetworkEvent event;
  event.kind = NetworkEvent::Kind::Response;
  event.response = std::move(job.response);
  job.emit(std::move(event));
}

// Reports the request body sent since the last report. libcurl's progress
// calls may lag behind what went out, so this also runs before the first body
// chunk and at the end: the upload is always reported whole, and before the
// reply's body.
void reportUpload(Job& job, curl_off_t uploaded) {
  if (uploaded <= job.uploaded) return;
  NetworkEvent event;
  event.kind = NetworkEvent::Kind::Upload;
  event.count = uploaded - job.uploaded;
  event.total = uploaded;
  event.expected = static_cast<std::int64_t>(job.body.size());
  job.uploaded = uploaded;
  job.emit(std::move(event));
}

void reportUploadSoFar(Job& job) {
  curl_off_t uploaded = 0;
  if (curl_easy_getinfo(job.easy, CURLINFO_SIZE_UPLOAD_T, &uploaded) == CURLE_OK) reportUpload(job, uploaded);
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t length = size * count;
  reportUploadSoFar(*job);
  sendResponse(*job);
  const auto chunk = static_cast<std::int64_t>(length);
  const std::int64_t declared = job->expectedLength;
  // Counted in decoded bytes, so a small compressed reply cannot inflate
  // past the limit either; a declared length past it ends the transfer at
  // once. Returning less than `length` ends the transfer.
  if (job->maxBodyBytes > 0 && (chunk > job->maxBodyBytes - job->received || declared > job->maxBodyBytes)) {
    job->tooLarge = true;
    return 0;
  }
  // The declared length is the server's word: room is made for it only up
  // to what a body may hold.
  constexpr std::int64_t kMaxReserve = std::int64_t{64} << 20;
  if (job->receivedBody.empty() && declared > 0 &&
      declared <= (job->maxBodyBytes > 0 ? job->maxBodyBytes : kMaxReserve)) {
    job->receivedBody.reserve(static_cast<std::size_t>(declared));
  }
  job->receivedBody.insert(job->receivedBody.end(), data, data + length);
  job->received += chunk;
  // One report per turn of the network thread is enough for progress.
  if (!job->pending.empty() && job->pending.back().kind == NetworkEvent::Kind::Data) {
    NetworkEvent& last = job->pending.back();
    last.count += chunk;
    last.total = job->received;
    return length;
  }
  NetworkEvent event;
  event.kind = NetworkEvent::Kind::Data;
  event.count = chunk;
  event.total = job->received;
  event.expected = job->expectedLength;
  job->emit(std::move(event));
  return length;
}

// Only the upload side is reported from here: download progress goes with
// each body chunk (onBody), so a progress report always carries the bytes it
// counts, decoded.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  reportUpload(*static_cast<Job*>(user), uploaded);
  return 0;
}

Error transportError(CURLcode code, const char* detail) {
  long number = URLError::kUnknown;
  const char* text = "An unknown error occurred.";
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      number = URLError::kTimedOut;
      text = "The request timed out.";
      break;
    case CURLE_COULDNT_CONNECT:
      number = URLError::kCannotConnectToHost;
      text = "Could not connect to the server.";
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      number = URLError::kCannotFindHost;
      text = "A server with the specified hostname could not be found.";
      break;
    case CURLE_URL_MALFORMAT:
      number = URLError::kBadURL;
      text = "The URL is malformed.";
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      number = URLError::kUnsupportedURL;
      text = "The URL is not supported.";
      break;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      number = URLError::kNetworkConnectionLost;
      text = "The network connection was lost.";
      break;
    case CURLE_TOO_MANY_REDIRECTS:
      number = URLError::kHTTPTooManyRedirects;
      text = "Too many HTTP redirects.";
      break;
    case CURLE_WEIRD_SERVER_REPLY:
      number = URLError::kCannotParseResponse;
      text = "The server's reply could not be parsed.";
      break;
    case CURLE_BAD_CONTENT_ENCODING:
      number = URLError::kCannotDecodeContentData;
      text = "The reply's content could not be decoded.";
      break;
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      number = URLError::kBadServerResponse;
      text = "The server sent a bad response.";
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      number = URLError::kSecureConnectionFailed;
      text = "A secure connection to the server could not be made.";
      break;
    default:
      break;
  }
  std::string description = text;
  description += " (";
  description += (detail && *detail) ? detail : curl_easy_strerror(code);
  description += ")";
  return makeError(URLError::kDomain, number, std::move(description));
}

// libcurl asks for the next bytes of a body in pieces: copied straight from
// each piece into its upload buffer, with no buffer of the whole body.
size_t onRead(char* buffer, size_t size, size_t count, void* user) {
  Job& job = *static_cast<Job*>(user);
  const std::size_t room = size * count;
  std::size_t written = 0;
  std::size_t start = 0;  // where the piece below begins in the body
  const auto copyFrom = [&](const Bytes& piece) {
    const std::size_t end = start + piece.size();
    if (written < room && job.bodyRead < end) {
      const std::size_t n = std::min(room - written, end - job.bodyRead);
      std::memcpy(buffer + written, piece.data() + (job.bodyRead - start), n);
      written += n;
      job.bodyRead += n;
    }
    start = end;
  };
  copyFrom(job.body.head);
  if (job.body.shared) copyFrom(*job.body.shared);
  copyFrom(job.body.tail);
  return written;
}

// libcurl goes back to the start of the body to send it again (a redirect
// that keeps the method, a connection that closed under a reused request).
int onSeek(void* user, curl_off_t offset, int origin) {
  Job& job = *static_cast<Job*>(user);
  if (origin != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > job.body.size()) {
    return CURL_SEEKFUNC_CANTSEEK;
  }
  job.bodyRead = static_cast<std::size_t>(offset);
  return CURL_SEEKFUNC_OK;
}

// Connections open at once to one server (host and port).
constexpr long kMostConnectionsPerServer = 6;

// Sets the transfer up on `job.easy` (fresh or reset: no option is left
// from an earlier transfer).
void setUp(Job& job) {
  NetworkRequest& request = job.request;
  for (const auto& [name, value] : request.headers) {
    // "Name;" is libcurl's way to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    job.headers = curl_slist_append(job.headers, line.c_str());
  }
  // libcurl would otherwise hold back larger bodies waiting for a
  // "100 Continue" that not every server sends.
  job.headers = curl_slist_append(job.headers, "Expect:");

  CURL* easy = job.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job.headers);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, request.acceptEncoding.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorText);
  if (request.timeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     std::max(1L, static_cast<long>(std::lround(request.timeoutSeconds * 1000))));
  }
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    if (job.body.inOnePiece()) {
      const Bytes& bytes = job.body.head;
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bytes.empty() ? "" : reinterpret_cast<const char*>(bytes.data()));
    } else {
      curl_easy_setopt(easy, CURLOPT_READFUNCTION, onRead);
      curl_easy_setopt(easy, CURLOPT_READDATA, &job);
      curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, onSeek);
      curl_easy_setopt(easy, CURLOPT_SEEKDATA, &job);
    }
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &job);
  // Each turn of the network thread reads one buffer of the reply: a large
  // buffer keeps a large reply from costing a turn (and a report to the main
  // thread) per 16 KB.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, NetworkThread::kReceiveBufferBytes);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &job);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

struct NetworkThread::Impl {
  std::atomic<std::uint64_t> finished{0};
  std::atomic<std::uint64_t> started{0};
  std::atomic<std::uint64_t> ended{0};
  // "METHOD url" of each transfer started and not ended, by id, for a test
  // that gives up waiting to name what it waited for.
  std::mutex inFlightMutex;
  std::map<std::uint64_t, std::string> inFlight;  // guarded by inFlightMutex

  void countEnded(std::uint64_t id) {
    {
      std::lock_guard lock(inFlightMutex);
      inFlight.erase(id);
    }
    ended.fetch_add(1, std::memory_order_release);
  }

  struct Start {
    std::unique_ptr<Job> job;
  };
  struct Cancel {
    std::uint64_t id;
  };
  using Command = std::variant<Start, Cancel>;

  // Made by the thread itself as it starts; none when the library could not
  // make one, and every transfer then fails to start.
  CURLM* multi = nullptr;
  std::atomic<std::uint64_t> nextId{1};

  std::mutex mutex;
  std::vector<Command> commands;  // guarded by mutex
  // The thread waits on this beside its transfers' sockets. It is written
  // only while the thread sleeps (`sleeping`, guarded by mutex), and after
  // the lock is released: a command that comes while the thread is busy
  // costs no system call and no wake-up, and a woken thread never finds the
  // lock still held by the one who woke it.
  int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  bool sleeping = false;

  // Network thread only.
  std::unordered_map<std::uint64_t, std::unique_ptr<Job>> jobs;
  // Easy handles of ended transfers, reset, for the next ones: a handle is
  // costly to make, and it keeps caches that a fresh one would rebuild.
  std::vector<CURL*> spareEasy;
  static constexpr std::size_t kMaxSpareEasy = 16;

  CURL* takeEasy() {
    if (spareEasy.empty()) return curl_easy_init();
    CURL* easy = spareEasy.back();
    spareEasy.pop_back();
    return easy;
  }

  void giveBack(Job& job) {
    CURL* easy = std::exchange(job.easy, nullptr);
    if (!easy) return;
    if (spareEasy.size() >= kMaxSpareEasy) {
      curl_easy_cleanup(easy);
      return;
    }
    curl_easy_reset(easy);
    spareEasy.push_back(easy);
  }

  void post(Command command) {
    bool wake = false;
    {
      std::lock_guard lock(mutex);
      commands.push_back(std::move(command));
      wake = std::exchange(sleeping, false);
    }
    if (wake) {
      const std::uint64_t one = 1;
      [[maybe_unused]] auto written = ::write(wakeFd, &one, sizeof one);
    }
  }

  // Sleeps until a transfer's socket or timer needs the thread or a command
  // comes; returns at once when a command is already waiting.
  void sleep() {
    {
      std::lock_guard lock(mutex);
      if (!commands.empty()) return;
      sleeping = true;
    }
    curl_waitfd wake{wakeFd, CURL_WAIT_POLLIN, 0};
    if (multi) {
      curl_multi_poll(multi, &wake, 1, 1000, nullptr);
    } else {
      pollfd command{wakeFd, POLLIN, 0};
      if (::poll(&command, 1, 1000) > 0 && (command.revents & POLLIN)) wake.revents = CURL_WAIT_POLLIN;
    }
    {
      std::lock_guard lock(mutex);
      sleeping = false;
    }
    if (wake.revents & CURL_WAIT_POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] auto read = ::read(wakeFd, &count, sizeof count);
    }
  }

  void run() {
    // The library's set-up (its TLS library's included) takes milliseconds:
    // done here, the thread that starts the first transfer does not wait
    // for it, and the transfer waits in `commands` meanwhile.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    // As the phone's own transfers: a few connections to one server at a
    // time, each kept for the next transfer, and the rest waiting their
    // turn, rather than a new connection (and a new handler on the server)
    // for every transfer of a burst.
    if (multi) curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMostConnectionsPerServer);
    for (;;) {
      std::vector<Command> batch;
      {
        std::lock_guard lock(mutex);
        batch.swap(commands);
      }
      // In order: a cancel that follows its start in the same batch must see it.
      for (auto& command : batch) {
        if (auto* start = std::get_if<Start>(&command)) {
          add(std::move(start->job));
        } else {
          remove(std::get<Cancel>(command).id);
        }
      }
      int running = 0;
      if (multi) curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* message = multi ? curl_multi_info_read(multi, &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        Job* job = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
        finish(*job, message->data.result);
      }
      for (auto& [id, job] : jobs) job->flush();
      sleep();
    }
  }

  void add(std::unique_ptr<Job> job) {
    const auto id = job->id;
    if (multi) job->easy = takeEasy();
    if (job->easy) setUp(*job);
    if (!job->easy || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
      giveBack(*job);
      NetworkEvent event;
      event.error = makeError(URLError::kDomain, URLError::kUnknown, "The transfer could not be started.");
      job->emit(std::move(event));
      job->flush();
      countEnded(id);
      return;
    }
    jobs.emplace(id, std::move(job));
  }

  void remove(std::uint64_t id) {
    auto it = jobs.find(id);
    if (it == jobs.end()) return;
    curl_multi_remove_handle(multi, it->second->easy);
    giveBack(*it->second);
    jobs.erase(it);
    countEnded(id);
  }

  void finish(Job& job, CURLcode result) {
    reportUploadSoFar(job);
    sendResponse(job);
    NetworkEvent event;
    // libcurl names a reply that is not HTTP/1.x or later (no status line, a
    // bare HTTP/0.9 body) like a URL scheme it does not speak; once a server
    // was reached it is the reply that cannot be parsed.
    char* address = nullptr;
    if (result == CURLE_UNSUPPORTED_PROTOCOL &&
        curl_easy_getinfo(job.easy, CURLINFO_PRIMARY_IP, &address) == CURLE_OK && address && *address) {
      result = CURLE_WEIRD_SERVER_REPLY;
    }
    if (job.tooLarge) {
      event.error = makeError(URLError::kDomain, URLError::kDataLengthExceedsMaximum,
                              "The reply is larger than the " + std::to_string(job.maxBodyBytes) +
                                  " bytes allowed.");
    } else if (result != CURLE_OK) {
      event.error = transportError(result, job.errorText);
    }
    event.bytes = std::move(job.receivedBody);
    job.emit(std::move(event));
    // Counted before the last events go out, so whoever sees them handled
    // also sees the count.
    finished.fetch_add(1, std::memory_order_release);
    job.flush();
    remove(job.id);  // counts it as ended
  }
};

namespace {
std::atomic<NetworkThread*> startedThread{nullptr};
}  // namespace

NetworkThread& NetworkThread::shared() {
  // Never destroyed: transfers may still run while the process exits.
  static NetworkThread* thread = [] {
    auto* made = new NetworkThread;
    startedThread.store(made);
    return made;
  }();
  return *thread;
}

NetworkThread* NetworkThread::sharedIfStarted() { return startedThread.load(); }

NetworkThread::NetworkThread() : impl_(std::make_unique<Impl>()) {
  if (impl_->wakeFd < 0) throw Exception(kInternalInconsistencyException, "the network thread's wake-up could not be created");
  std::thread([impl = impl_.get()] { impl->run(); }).detach();
}

std::uint64_t NetworkThread::start(NetworkRequest request, NetworkEventSink sink) {
  auto job = std::make_unique<Job>();
  job->id = impl_->nextId++;
  job->sink = std::move(sink);
  job->body = std::move(request.body);
  job->maxBodyBytes = request.maxBodyBytes;
  job->request = std::move(request);
  const auto id = job->id;
  {
    std::lock_guard lock(impl_->inFlightMutex);
    impl_->inFlight.emplace(id, job->request.method + " " + job->request.url);
  }
  impl_->started.fetch_add(1, std::memory_order_relaxed);
  impl_->post(Impl::Start{std::move(job)});
  return id;
}

void NetworkThread::cancel(std::uint64_t id) { impl_->post(Impl::Cancel{id}); }

std::uint64_t NetworkThread::inFlightCountForTesting() const {
  const auto ended = impl_->ended.load(std::memory_order_acquire);
  return impl_->started.load(std::memory_order_acquire) - ended;
}

std::vector<std::string> NetworkThread::inFlightRequestsForTesting() const {
  std::lock_guard lock(impl_->inFlightMutex);
  std::vector<std::string> requests;
  for (const auto& [id, request] : impl_->inFlight) requests.push_back(request);
  return requests;
}

std::uint64_t NetworkThread::finishedCountForTesting() const {
  return impl_->finished.load(std::memory_order_acquire);
}

}  // namespace kelvo
