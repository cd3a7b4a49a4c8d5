#include "support/FixtureServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <dirent.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <zlib.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo::testing {
namespace {

// Headers httplib acts on by itself before a handler runs: it decodes
// request bodies by Content-Encoding, swallows multipart bodies into its own
// parser, and compresses replies when the client accepts it. The fixture must
// record the bytes as sent and send only what a route asks for, so these are
// hidden from httplib between reading the headers and reading the body.
// The pre-routing handler and the route handler of one request run on the
// same connection thread, so the headers as received wait here in between.
thread_local RecordedRequest::Pairs t_receivedHeaders;

// Headers httplib adds to a request on its own; they were never sent.
bool isAddedByHttplib(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

int portOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// httplib gives handlers no access to their connection, so its socket is
// found among the process's descriptors by its two ports. Both ends of a
// loopback connection live in a test process, but the client's end has the
// ports the other way round. -1 when not found.
int connectionSocket(int localPort, int remotePort) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t length = sizeof local;
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
    length = sizeof peer;
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
    if (portOf(local) == localPort && portOf(peer) == remotePort) {
      found = static_cast<int>(fd);
      break;
    }
  }
  closedir(dir);
  return found;
}

// The socket listening on 127.0.0.1 at `port`; -1 when none.
int listeningSocket(int port) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
    int listening = 0;
    length = sizeof listening;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0) continue;
    if (listening && portOf(local) == port) {
      found = static_cast<int>(fd);
      break;
    }
  }
  closedir(dir);
  return found;
}

std::string gzipCompress(const std::string& data) {
  z_stream stream{};
  // 15 window bits + 16 asks zlib for the gzip wrapper rather than zlib's own.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw Exception(kInternalInconsistencyException, "zlib cannot start a gzip stream");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (rc != Z_STREAM_END) throw Exception(kInternalInconsistencyException, "zlib cannot gzip the reply body");
  return out;
}

void fillResponse(const Reply& reply, httplib::Response& res) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.headers.emplace(name, value);
  for (const auto& cookie : reply.setCookies) res.headers.emplace("Set-Cookie", cookie);
  const bool gzip = reply.gzip && !reply.bodyIsGzip;
  std::string body = gzip ? gzipCompress(reply.body) : reply.body;
  if (reply.gzip || reply.bodyIsGzip) res.headers.emplace("Content-Encoding", "gzip");
  if (reply.cutBodyAfter) {
    auto shared = std::make_shared<std::string>(std::move(body));
    std::size_t sent = std::min(*reply.cutBodyAfter, shared->size());
    // Content-Length comes from the declared length; once the provider gives
    // up, httplib drops the connection with the rest of the body unsent.
    res.set_content_provider(shared->size(), reply.contentType,
                             [shared, sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset >= sent) return false;
                               return sink.write(shared->data() + offset, sent - offset);
                             });
    if (reply.contentType.empty()) res.headers.erase("Content-Type");
  } else if (reply.contentType.empty()) {
    res.body = std::move(body);
  } else {
    res.set_content(body, reply.contentType);
  }
}

// httplib's own pool starts every worker at once; a server that may hold
// dozens of idle connections would start dozens of threads before its first
// request. This one starts a worker only when a connection finds none
// free, up to `most`, and keeps it for the next.
class GrowingPool final : public httplib::TaskQueue {
 public:
  explicit GrowingPool(std::size_t most) : most_(most) {}
  ~GrowingPool() override { shutdown(); }

  void enqueue(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ < tasks_.size() && workers_.size() < most_) workers_.emplace_back([this] { work(); });
    ready_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      --idle_;
      // Tasks left at shutdown still run, as httplib's pool runs them.
      if (tasks_.empty()) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  const std::size_t most_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;  // guarded by mutex_
  std::size_t idle_ = 0;                      // guarded by mutex_
  bool stopping_ = false;                     // guarded by mutex_
  std::vector<std::thread> workers_;          // grown under mutex_; joined by shutdown()
};

// Stands for the server's own address in a manifest's bodies.
constexpr const char* kBaseUrlMark = "${baseUrl}";

// The type a manifest's body file is served as, from its name.
std::string contentTypeOfFile(const std::string& file) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},   {".json", "application/json; charset=utf-8"},
      {".png", "image/png"},                 {".jpg", "image/jpeg"},
      {".txt", "text/plain; charset=utf-8"},
  };
  const std::string extension = std::filesystem::path(file).extension().string();
  for (const auto& [suffix, type] : kTypes) {
    if (extension == suffix) return type;
  }
  return "application/octet-stream";
}

Error manifestError(long code, std::string description) {
  return makeError(FixtureServer::kErrorDomain, code, std::move(description));
}

// ---- The manifest, read without building what no request asks for ----
//
// A manifest is checked as JSON whole (which builds nothing), then walked
// only far enough to know each route: its method, path and query values
// and every small key of its replies are parsed as they are loaded, but a
// reply's "body" and "bodyFile" are kept as where they lie (text, file) and
// read when the route first serves that reply.

// Where a value lies in the manifest's text: [begin, end).
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Requires: `text` is valid JSON (the walk only looks for where values end).
class ManifestWalk {
 public:
  explicit ManifestWalk(std::string_view text) : text_(text) {}

  std::size_t skipSpace(std::size_t at) const {
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r')) ++at;
    return at;
  }

  // The end of the value that starts at `at`.
  std::size_t valueEnd(std::size_t at) const {
    const char first = text_[at];
    if (first == '"') return stringEnd(at);
    if (first != '{' && first != '[') {
      while (at < text_.size() && std::strchr(",}] \t\r\n", text_[at]) == nullptr) ++at;
      return at;
    }
    int depth = 0;
    while (at < text_.size()) {
      const char c = text_[at];
      if (c == '"') {
        at = stringEnd(at);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return at + 1;
      ++at;
    }
    return at;
  }

  bool isObject(Span value) const { return text_[value.begin] == '{'; }
  bool isArray(Span value) const { return text_[value.begin] == '['; }

  // The members of the object at `object`, in order, keys decoded.
  std::vector<std::pair<std::string, Span>> members(Span object) const {
    std::vector<std::pair<std::string, Span>> found;
    std::size_t at = skipSpace(object.begin + 1);
    while (at < object.end && text_[at] == '"') {
      const std::size_t keyEnd = stringEnd(at);
      std::string key = Value::parse(text_.substr(at, keyEnd - at)).get<std::string>();
      at = skipSpace(skipSpace(keyEnd) + 1);  // past the colon
      const std::size_t end = valueEnd(at);
      found.emplace_back(std::move(key), Span{at, end});
      at = skipSpace(end);
      if (text_[at] == ',') at = skipSpace(at + 1);
    }
    return found;
  }

  // The elements of the array at `array`, in order.
  std::vector<Span> elements(Span array) const {
    std::vector<Span> found;
    std::size_t at = skipSpace(array.begin + 1);
    while (at < array.end && text_[at] != ']') {
      const std::size_t end = valueEnd(at);
      found.push_back({at, end});
      at = skipSpace(end);
      if (text_[at] == ',') at = skipSpace(at + 1);
    }
    return found;
  }

  Value parse(Span value) const { return Value::parse(text_.substr(value.begin, value.end - value.begin)); }

 private:
  std::size_t stringEnd(std::size_t at) const {
    for (++at; at < text_.size(); ++at) {
      if (text_[at] == '\\') {
        ++at;
      } else if (text_[at] == '"') {
        return at + 1;
      }
    }
    return at;
  }

  std::string_view text_;
};

// What a reply of a manifest reads when it is first served.
struct PendingBody {
  std::shared_ptr<const std::string> manifest;  // with `json`, the "body" value
  Span json;
  std::string file;  // else the "bodyFile"'s path
};

// An object of a manifest as a Value of its members, all but "body" parsed;
// a "body" is left null and its place set in `body`. `nested` names a member
// whose objects are walked the same way (their bodies into `nestedBodies`).
Value shallowObject(const ManifestWalk& walk, Span object, std::optional<Span>& body, const char* nested,
                    std::vector<std::optional<Span>>* nestedBodies) {
  Value shallow = Value::object();
  for (const auto& [key, value] : walk.members(object)) {
    if (key == "body") {
      body = value;
      shallow[key] = nullptr;
    } else if (nested && key == nested && walk.isArray(value)) {
      Value items = Value::array();
      nestedBodies->clear();
      for (const Span item : walk.elements(value)) {
        std::optional<Span> itemBody;
        items.push_back(walk.isObject(item) ? shallowObject(walk, item, itemBody, nullptr, nullptr) : walk.parse(item));
        nestedBodies->push_back(itemBody);
      }
      shallow[key] = std::move(items);
    } else {
      shallow[key] = walk.parse(value);
    }
  }
  return shallow;
}

// One reply of a manifest (`entry`'s reply keys); `where` names it in errors,
// `folder` is the manifest's. Its body (a "body" at `body` in `manifest`, or
// a "bodyFile") is left in `pending`, to be read when first served; a body
// file must be readable now. Sets `saysBaseUrl` when a text body says
// kBaseUrlMark.
Result<Reply> manifestReply(const Value& entry, const std::string& where, const std::filesystem::path& folder,
                            const std::shared_ptr<const std::string>& manifest, std::optional<Span> body,
                            std::optional<PendingBody>& pending, bool& saysBaseUrl) {
  const auto invalid = [&](const std::string& what) {
    return manifestError(FixtureServer::kManifestInvalidError, where + what);
  };
  Reply reply;
  if (entry.contains("status")) {
    const Value& status = entry["status"];
    if (!status.is_number_integer() || status.get<long>() < 100 || status.get<long>() > 599) {
      return invalid(".status must be an integer from 100 to 599");
    }
    reply.status = status.get<int>();
  }
  if (entry.contains("headers")) {
    if (!entry["headers"].is_object()) return invalid(".headers must be an object");
    for (const auto& [name, value] : entry["headers"].items()) {
      if (!value.is_string()) return invalid(".headers." + name + " must be a string");
      reply.headers.emplace_back(name, value.get<std::string>());
    }
  }
  const int bodies = int(entry.contains("body")) + int(entry.contains("bodyText")) + int(entry.contains("bodyFile"));
  if (bodies > 1) return invalid(" has more than one of \"body\", \"bodyText\" and \"bodyFile\"");
  if (entry.contains("body")) {
    if (body) {
      pending = PendingBody{manifest, *body, {}};
    } else {
      reply.body = entry["body"].dump();
    }
  } else if (entry.contains("bodyText")) {
    if (!entry["bodyText"].is_string()) return invalid(".bodyText must be a string");
    reply.body = entry["bodyText"].get<std::string>();
    reply.contentType = "text/plain; charset=utf-8";
  } else if (entry.contains("bodyFile")) {
    if (!entry["bodyFile"].is_string() || entry["bodyFile"].get<std::string>().empty()) {
      return invalid(".bodyFile must be a non-empty string");
    }
    // Relative to the manifest's folder; served byte for byte.
    std::string file = entry["bodyFile"].get<std::string>();
    if (file.front() != '/') file = (folder / file).string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || ::access(file.c_str(), R_OK) != 0) {
      return invalid(".bodyFile cannot be read: " + file);
    }
    pending = PendingBody{nullptr, {}, file};
    reply.contentType = contentTypeOfFile(file);
  }
  saysBaseUrl = saysBaseUrl || reply.body.find(kBaseUrlMark) != std::string::npos;
  if (entry.contains("contentType")) {
    if (!entry["contentType"].is_string()) return invalid(".contentType must be a string");
    reply.contentType = entry["contentType"].get<std::string>();
  }
  if (entry.contains("setCookies")) {
    const Value& cookies = entry["setCookies"];
    if (!cookies.is_array()) return invalid(".setCookies must be an array of strings");
    for (const auto& cookie : cookies) {
      if (!cookie.is_string()) return invalid(".setCookies must be an array of strings");
      reply.setCookies.push_back(cookie.get<std::string>());
    }
  }
  return reply;
}

// Reads a pending body into `reply`; a body file gone since the manifest
// was loaded makes the reply an error that says so.
void readPendingBody(const PendingBody& pending, Reply& reply) {
  if (pending.manifest) {
    reply.body = ManifestWalk(*pending.manifest).parse(pending.json).dump();
    return;
  }
  Result<Bytes> bytes = Files::read(pending.file);
  if (!bytes) {
    reply = Reply::json(Value{{"error", "manifest body file unreadable"}, {"file", pending.file},
                              {"reason", bytes.error().description}},
                        500);
    return;
  }
  reply.body.assign(bytes->begin(), bytes->end());
}

}  // namespace

struct FixtureServer::Impl {
  struct Route {
    std::vector<Reply> replies;
    Handler handler;
    std::size_t served = 0;
    // The replies' bodies say kBaseUrlMark for the server's address.
    bool fillsBaseUrl = false;
    // A manifest's replies whose bodies are read when first served: one for
    // each reply (none for a body already there), or empty.
    std::vector<std::optional<PendingBody>> pending;
    // Routes of the same method and path for requests with these query or
    // form values, tried in order before this one.
    std::vector<std::pair<std::vector<std::pair<std::string, std::string>>, std::shared_ptr<Route>>> byQuery;
  };
  struct PrefixRoute {
    std::string method;
    std::string prefix;
    std::shared_ptr<Route> route;
  };

  httplib::Server server;
  // The largest request body kept; one above it is answered 413 and dropped.
  std::size_t bodyLimit = std::numeric_limits<std::size_t>::max();
  bool started = false;  // start() and stop() run on the owner's thread
  bool bound = false;
  int backlog = 0;       // 0: httplib's own
  std::thread listener;
  std::atomic<bool> listenerEnded{false};
  std::atomic<int> port{0};

  mutable std::mutex routesMutex;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Route>> exactRoutes;  // guarded by routesMutex
  std::vector<PrefixRoute> prefixRoutes;  // guarded by routesMutex; latest first

  mutable std::mutex observerMutex;
  Observer observer;  // guarded by observerMutex

  mutable std::mutex recordsMutex;
  mutable std::condition_variable recordsChanged;
  std::deque<RecordedRequest> records;  // guarded by recordsMutex
  std::size_t recordsBytes = 0;         // their footprints; guarded by recordsMutex
  std::size_t received = 0;             // since the start or clearRecords(); guarded by recordsMutex

  std::mutex stopMutex;
  std::condition_variable stopping;
  bool stopped = false;  // guarded by stopMutex

  void addRoute(const std::string& method, const std::string& path, bool prefix, std::shared_ptr<Route> route) {
    std::lock_guard lock(routesMutex);
    if (!prefix) {
      exactRoutes[{method, path}] = std::move(route);
      return;
    }
    std::erase_if(prefixRoutes, [&](const PrefixRoute& r) { return r.method == method && r.prefix == path; });
    prefixRoutes.insert(prefixRoutes.begin(), PrefixRoute{method, path, std::move(route)});
  }

  // An exact route that keeps the query routes the one it replaces had.
  void addRouteKeepingQueries(const std::string& method, const std::string& path, std::shared_ptr<Route> route) {
    std::lock_guard lock(routesMutex);
    auto& slot = exactRoutes[{method, path}];
    if (slot) route->byQuery = std::move(slot->byQuery);
    slot = std::move(route);
  }

  void addQueryRoute(const std::string& method, const std::string& path,
                     std::vector<std::pair<std::string, std::string>> query, std::shared_ptr<Route> route) {
    std::lock_guard lock(routesMutex);
    auto& slot = exactRoutes[{method, path}];
    if (!slot) slot = std::make_shared<Route>();
    slot->byQuery.emplace_back(std::move(query), std::move(route));
  }

  // The route for the request: an exact route (by its query values when it
  // has query routes), else the longest prefix route.
  std::shared_ptr<Route> routeFor(const RecordedRequest& request) const {
    auto route = matchQuery(findRoute(request.method, request.path), request);
    // A path routed by query values alone answers other values as an
    // unrouted path does.
    if (route && !route->handler && route->replies.empty()) return findRoute(request.method, request.path, false);
    return route;
  }

  std::shared_ptr<Route> findRoute(const std::string& sent, const std::string& path, bool exact = true) const {
    // A HEAD is the GET of the same path without its body (which the
    // server library leaves out of the reply).
    const std::string method = sent == "HEAD" ? std::string("GET") : sent;
    for (const char* m : {method.c_str(), kAnyMethod}) {
      if (!exact) break;
      auto it = exactRoutes.find({m, path});
      if (it != exactRoutes.end()) return it->second;
    }
    const PrefixRoute* best = nullptr;
    for (const auto& candidate : prefixRoutes) {
      if (candidate.method != method && candidate.method != kAnyMethod) continue;
      if (path.compare(0, candidate.prefix.size(), candidate.prefix) != 0) continue;
      bool better = !best || candidate.prefix.size() > best->prefix.size() ||
                    (candidate.prefix.size() == best->prefix.size() && best->method == kAnyMethod &&
                     candidate.method != kAnyMethod);
      if (better) best = &candidate;
    }
    return best ? best->route : nullptr;
  }

  // The route for the request's query or form values, when one asks for
  // them; else the route itself.
  static std::shared_ptr<Route> matchQuery(std::shared_ptr<Route> route, const RecordedRequest& request) {
    if (!route) return route;
    for (const auto& [values, variant] : route->byQuery) {
      const bool all = std::all_of(values.begin(), values.end(), [&request](const auto& pair) {
        auto given = request.queryParam(pair.first);
        if (!given) given = request.formField(pair.first);
        return given && *given == pair.second;
      });
      if (all) return variant;
    }
    return route;
  }

  // The next of a route's replies in turn, taken as the request arrives;
  // nothing for a route answered by a handler or an unknown path.
  std::optional<Reply> takeListedReply(const RecordedRequest& request) {
    std::lock_guard lock(routesMutex);
    auto route = routeFor(request);
    if (!route || route->handler || route->replies.empty()) return std::nullopt;
    return nextListedReply(*route);
  }

  // Requires: routesMutex held; `route` has replies.
  Reply nextListedReply(Route& route) const {
    std::size_t index = std::min(route.served++, route.replies.size() - 1);
    if (index < route.pending.size() && route.pending[index]) {
      readPendingBody(*route.pending[index], route.replies[index]);
      route.pending[index].reset();
      route.fillsBaseUrl = route.fillsBaseUrl || route.replies[index].body.find(kBaseUrlMark) != std::string::npos;
    }
    Reply reply = route.replies[index];
    if (route.fillsBaseUrl) {
      const std::string base = "http://127.0.0.1:" + std::to_string(port.load());
      for (std::size_t at = reply.body.find(kBaseUrlMark); at != std::string::npos;
           at = reply.body.find(kBaseUrlMark, at + base.size())) {
        reply.body.replace(at, std::strlen(kBaseUrlMark), base);
      }
    }
    return reply;
  }

  Reply replyFor(const RecordedRequest& request) {
    Handler handler;
    {
      std::lock_guard lock(routesMutex);
      auto route = routeFor(request);
      if (!route || (!route->handler && route->replies.empty())) {
        return Reply::json(Value{{"error", "no route"}, {"method", request.method}, {"path", request.path}}, 404);
      }
      if (!route->handler) return nextListedReply(*route);
      handler = route->handler;
    }
    try {
      return handler(request);
    } catch (const Reply& reply) {
      return reply;
    } catch (const std::exception& e) {
      return Reply::json(Value{{"error", "handler failed"}, {"reason", e.what()}}, 500);
    }
  }

  void record(RecordedRequest request) {
    std::deque<RecordedRequest> dropped;
    {
      std::lock_guard lock(recordsMutex);
      recordsBytes += request.footprint();
      records.push_back(std::move(request));
      ++received;
      while (recordsBytes > kKeptRecordsBytes && records.size() > 1) {
        recordsBytes -= records.front().footprint();
        dropped.push_back(std::move(records.front()));
        records.pop_front();
      }
    }
    recordsChanged.notify_all();
    // `dropped` is freed here, outside the lock.
  }

  // Hides the headers httplib would act on (see t_receivedHeaders).
  void beforeBody(httplib::Request& req) {
    t_receivedHeaders.clear();
    for (const auto& [name, value] : req.headers) {
      if (!isAddedByHttplib(name)) t_receivedHeaders.emplace_back(name, value);
    }
    req.headers.erase("Content-Encoding");
    req.headers.erase("Accept-Encoding");
    if (req.is_multipart_form_data()) req.headers.erase("Content-Type");
    // A request with neither length nor chunking has an empty body, but
    // httplib waits out its read timeout for a POST or PUT body that never
    // comes (a bare "curl -X PUT" sends such a request).
    if (!req.has_header("Content-Length") && !req.has_header("Transfer-Encoding")) {
      req.headers.emplace("Content-Length", "0");
    }
  }

  void serve(const httplib::Request& req, httplib::Response& res, std::string body) {
    // The path as sent: httplib's req.path is already percent-decoded.
    RecordedRequest request =
        RecordedRequest::parse(req.method, req.target, std::exchange(t_receivedHeaders, {}), std::move(body));
    // A reply in turn is taken before the request is recorded: a test that
    // sees this request may send the next one at once, and that one must not
    // take this one's reply.
    std::optional<Reply> listed = takeListedReply(request);
    {
      std::lock_guard lock(observerMutex);
      if (observer) observer(request);
    }
    // The handler gets the whole request; the record keeps only what stays
    // small, or a run of uploads would hold every body it was sent.
    record(request.kept());
    Reply reply = listed ? std::move(*listed) : replyFor(request);
    if (reply.delaySeconds > 0) {
      std::unique_lock lock(stopMutex);
      stopping.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [&] { return stopped; });
    }
    if (reply.closeWithoutReply) {
      // Shut down, not closed: httplib still owns the descriptor and closes
      // it when its reply fails to go out.
      int fd = connectionSocket(req.local_port, req.remote_port);
      if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        res.status = 500;
        return;
      }
      reply = Reply::json(Value{{"error", "the connection to drop was not found"}}, 500);
    }
    fillResponse(reply, res);
  }
};

FixtureServer::FixtureServer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  auto& server = impl->server;
  // One request per connection: a keep-alive connection left idle by a client
  // would hold stop() for httplib's whole keep-alive timeout.
  server.set_keep_alive_max_count(1);
  // httplib writes a reply's headers and body apart; with Nagle's algorithm
  // the body then waits for the client's delayed acknowledgement (some 40 ms)
  // on every request after the first few of a kept connection.
  server.set_tcp_nodelay(true);
  server.set_pre_routing_handler([impl](const httplib::Request& req, httplib::Response&) {
    // httplib passes its own non-const request object here as const. This is
    // the last hook before it reads the body, so the headers it would act on
    // are changed here.
    impl->beforeBody(const_cast<httplib::Request&>(req));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Every path, newlines included (httplib matches the decoded path).
  const std::string anyPath = "[\\s\\S]*";
  httplib::Server::Handler withoutBody = [impl](const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > impl->bodyLimit) {
      t_receivedHeaders.clear();
      res.status = 413;
      res.set_content("request body too large", "text/plain");
      return;
    }
    impl->serve(req, res, req.body);
  };
  httplib::Server::HandlerWithContentReader withBody = [impl](const httplib::Request& req, httplib::Response& res,
                                                              const httplib::ContentReader& reader) {
    // httplib applies no length limit to a body read through a content
    // reader, so the limit is kept here: what lies beyond it is read and
    // dropped, never held, and the request is neither served nor recorded.
    std::string body;
    // Room for the stated length at once: grown by doubling, a large body
    // would need half as much again while it is copied.
    constexpr std::size_t kMostReserved = 64u << 20;
    const auto stated = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
    body.reserve(std::min<std::size_t>({stated, impl->bodyLimit, kMostReserved}));
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t length) {
      if (tooLarge || length > impl->bodyLimit - body.size()) {
        tooLarge = true;
        body.clear();
        body.shrink_to_fit();
      } else {
        body.append(data, length);
      }
      return true;
    });
    // httplib stops reading a body whose stated length passes the limit.
    if (tooLarge || !read) {
      t_receivedHeaders.clear();
      res.status = tooLarge || res.status == 413 ? 413 : 400;
      res.set_content("request body too large", "text/plain");
      return;
    }
    const std::size_t size = body.size();
    impl->serve(req, res, std::move(body));
    // The allocator keeps a large body freed on a worker thread in that
    // thread's heap, so a run of large posts over fresh connections would
    // hold one for each thread: it goes back to the system at once.
    constexpr std::size_t kReturnedBodyBytes = 8u << 20;
    if (size >= kReturnedBodyBytes) ::malloc_trim(0);
  };
  server.Get(anyPath, withoutBody);
  server.Options(anyPath, withoutBody);
  server.Post(anyPath, withoutBody);
  server.Post(anyPath, withBody);
  server.Put(anyPath, withoutBody);
  server.Put(anyPath, withBody);
  server.Patch(anyPath, withoutBody);
  server.Patch(anyPath, withBody);
  server.Delete(anyPath, withoutBody);
  server.Delete(anyPath, withBody);
}

FixtureServer::~FixtureServer() { stop(); }

void FixtureServer::keepConnectionsAlive(int idleSeconds, int backlog) {
  if (impl_->started || impl_->bound) throw Exception(kInternalInconsistencyException, "FixtureServer::keepConnectionsAlive after start");
  impl_->server.set_keep_alive_max_count(std::numeric_limits<int>::max());
  impl_->server.set_keep_alive_timeout(idleSeconds);
  impl_->backlog = backlog;
  // An idle connection holds a worker until it closes: a worker for each
  // connection that may wait, so that none waits behind an idle one.
  const auto workers = static_cast<std::size_t>(std::max(backlog, 8));
  impl_->server.new_task_queue = [workers] { return new GrowingPool(workers); };
}

void FixtureServer::limitBodies(std::size_t bytes) {
  if (impl_->started || impl_->bound) throw Exception(kInternalInconsistencyException, "FixtureServer::limitBodies after start");
  impl_->server.set_payload_max_length(bytes);
  impl_->bodyLimit = bytes;
}

Result<void> FixtureServer::start() {
  if (impl_->bound) return serve();
  return start(0);
}

Result<void> FixtureServer::start(int wantedPort) {
  if (auto bound = bind(wantedPort); !bound) return bound;
  return serve();
}

Result<void> FixtureServer::bind(int wantedPort) {
  if (impl_->started || impl_->bound) throw Exception(kInternalInconsistencyException, "FixtureServer bound or started twice");
  impl_->bound = true;
  int port = wantedPort;
  if (wantedPort == 0) {
    port = impl_->server.bind_to_any_port("127.0.0.1");
  } else if (!impl_->server.bind_to_port("127.0.0.1", wantedPort)) {
    return makeError(kErrorDomain, kStartError,
                     "cannot listen on 127.0.0.1:" + std::to_string(wantedPort) + " (is another server using it?)");
  }
  if (port <= 0) return makeError(kErrorDomain, kStartError, "cannot listen on 127.0.0.1");
  impl_->port = port;
  // httplib listens with a small backlog of its own; listening again sets
  // the one asked for.
  if (impl_->backlog > 0) {
    const int listening = listeningSocket(port);
    if (listening < 0 || ::listen(listening, impl_->backlog) != 0) {
      return makeError(kErrorDomain, kStartError, "cannot set the listen backlog on 127.0.0.1:" + std::to_string(port));
    }
  }
  return {};
}

Result<void> FixtureServer::serve() {
  if (impl_->started) throw Exception(kInternalInconsistencyException, "FixtureServer::start called twice");
  impl_->started = true;
  if (impl_->port <= 0) return makeError(kErrorDomain, kStartError, "cannot listen on 127.0.0.1");
  Impl* impl = impl_.get();
  impl_->listener = std::thread([impl] {
    impl->server.listen_after_bind();
    impl->listenerEnded = true;
  });
  // The socket already listens, but stop() only takes effect once httplib
  // marks itself running, so start() waits for that.
  while (!impl_->server.is_running() && !impl_->listenerEnded) std::this_thread::yield();
  if (!impl_->server.is_running()) {
    impl_->listener.join();
    return makeError(kErrorDomain, kStartError, "the server stopped as it started");
  }
  return {};
}

void FixtureServer::stop() {
  if (!impl_->listener.joinable()) {
    // Bound but never served: httplib only closes a socket it serves on.
    if (impl_->bound && !impl_->started) {
      if (const int listening = listeningSocket(impl_->port); listening >= 0) ::close(listening);
      impl_->bound = false;
    }
    return;
  }
  {
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server.stop();
  impl_->listener.join();
}

int FixtureServer::port() const { return impl_->port; }

std::string FixtureServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::string FixtureServer::url(std::string_view pathAndQuery) const { return baseUrl() + std::string(pathAndQuery); }

void FixtureServer::route(const std::string& method, const std::string& path, Reply reply) {
  route(method, path, std::vector<Reply>{std::move(reply)});
}

void FixtureServer::route(const std::string& method, const std::string& path, std::vector<Reply> replies) {
  if (replies.empty()) throw Exception(kInvalidArgumentException, "a route needs at least one reply");
  impl_->addRoute(method, path, false, std::make_shared<Impl::Route>(Impl::Route{std::move(replies), nullptr, 0, false, {}, {}}));
}

void FixtureServer::route(const std::string& method, const std::string& path, Handler handler) {
  if (!handler) throw Exception(kInvalidArgumentException, "a route needs a handler");
  impl_->addRoute(method, path, false, std::make_shared<Impl::Route>(Impl::Route{{}, std::move(handler), 0, false, {}, {}}));
}

void FixtureServer::routePrefix(const std::string& method, const std::string& pathPrefix, Reply reply) {
  routePrefix(method, pathPrefix, std::vector<Reply>{std::move(reply)});
}

void FixtureServer::routePrefix(const std::string& method, const std::string& pathPrefix, std::vector<Reply> replies) {
  if (replies.empty()) throw Exception(kInvalidArgumentException, "a route needs at least one reply");
  impl_->addRoute(method, pathPrefix, true, std::make_shared<Impl::Route>(Impl::Route{std::move(replies), nullptr, 0, false, {}, {}}));
}

void FixtureServer::routePrefix(const std::string& method, const std::string& pathPrefix, Handler handler) {
  if (!handler) throw Exception(kInvalidArgumentException, "a route needs a handler");
  impl_->addRoute(method, pathPrefix, true, std::make_shared<Impl::Route>(Impl::Route{{}, std::move(handler), 0, false, {}, {}}));
}

Result<void> FixtureServer::loadManifest(const std::string& path) {
  Result<std::string> contents = Files::readText(path);
  if (!contents) {
    return manifestError(kManifestUnreadableError,
                         "cannot read the manifest " + path + ": " + contents.error().description);
  }
  const auto text = std::make_shared<const std::string>(std::move(*contents));
  if (!Value::accept(*text)) {
    return manifestError(kManifestNotJsonError, "the manifest " + path + " is not JSON");
  }
  const ManifestWalk walk(*text);
  const std::size_t top = walk.skipSpace(0);
  std::optional<Span> routesSpan;
  if (walk.isObject({top, text->size()})) {
    // The last "routes" counts, as when the whole is parsed.
    for (const auto& [key, value] : walk.members({top, walk.valueEnd(top)})) {
      if (key == "routes") routesSpan = value;
    }
  }
  if (!routesSpan || !walk.isArray(*routesSpan)) {
    return manifestError(kManifestInvalidError, path + ": \"routes\" must be an array");
  }

  struct Loaded {
    std::string method;
    std::string path;
    std::vector<Reply> replies;
    std::vector<std::optional<PendingBody>> pending;
    bool fillsBaseUrl = false;
    std::vector<std::pair<std::string, std::string>> query;
  };
  static const char* const kReplyKeys[] = {"status",   "headers",     "body",      "bodyText",
                                           "bodyFile", "contentType", "setCookies"};
  const auto isReplyKey = [](const std::string& key) {
    return std::find(std::begin(kReplyKeys), std::end(kReplyKeys), key) != std::end(kReplyKeys);
  };
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::vector<Loaded> loaded;
  const std::vector<Span> routes = walk.elements(*routesSpan);
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const std::string where = path + ": routes[" + std::to_string(i) + "]";
    const auto invalid = [&](const std::string& what) { return manifestError(kManifestInvalidError, where + what); };
    if (!walk.isObject(routes[i])) return invalid(" must be an object");
    std::optional<Span> body;
    std::vector<std::optional<Span>> replyBodies;
    const Value entry = shallowObject(walk, routes[i], body, "replies", &replyBodies);
    bool inlineReply = false;
    for (const auto& [key, value] : entry.items()) {
      if (isReplyKey(key)) {
        inlineReply = true;
      } else if (key != "method" && key != "path" && key != "replies" && key != "query") {
        return invalid(": unknown key \"" + key + "\"");
      }
    }
    Loaded route;
    if (!entry.contains("method") || !entry["method"].is_string() || entry["method"].get<std::string>().empty()) {
      return invalid(".method must be a non-empty string");
    }
    route.method = entry["method"].get<std::string>();
    if (!entry.contains("path") || !entry["path"].is_string() || entry["path"].get<std::string>().rfind('/', 0) != 0) {
      return invalid(".path must be a string starting with \"/\"");
    }
    route.path = entry["path"].get<std::string>();
    if (entry.contains("query")) {
      const Value& query = entry["query"];
      if (!query.is_object() || query.empty()) return invalid(".query must be a non-empty object of texts");
      for (const auto& [name, value] : query.items()) {
        if (!value.is_string()) return invalid(".query must be a non-empty object of texts");
        route.query.emplace_back(name, value.get<std::string>());
      }
    }
    const auto addReply = [&](const Value& reply, const std::string& at, std::optional<Span> replyBody) -> Result<void> {
      std::optional<PendingBody> pending;
      Result<Reply> made = manifestReply(reply, at, folder, text, replyBody, pending, route.fillsBaseUrl);
      if (!made) return made.error();
      route.replies.push_back(std::move(*made));
      route.pending.push_back(std::move(pending));
      return {};
    };
    if (entry.contains("replies")) {
      if (inlineReply) return invalid(" has \"replies\" and a reply of its own");
      const Value& replies = entry["replies"];
      if (!replies.is_array() || replies.empty()) return invalid(".replies must be a non-empty array");
      for (std::size_t r = 0; r < replies.size(); ++r) {
        const std::string at = where + ".replies[" + std::to_string(r) + "]";
        if (!replies[r].is_object()) return manifestError(kManifestInvalidError, at + " must be an object");
        for (const auto& [key, value] : replies[r].items()) {
          if (!isReplyKey(key)) return manifestError(kManifestInvalidError, at + ": unknown key \"" + key + "\"");
        }
        if (auto added = addReply(replies[r], at, replyBodies[r]); !added) return added.error();
      }
    } else if (auto added = addReply(entry, where, body); !added) {
      return added.error();
    }
    loaded.push_back(std::move(route));
  }
  for (auto& route : loaded) {
    auto added = std::make_shared<Impl::Route>();
    added->replies = std::move(route.replies);
    added->pending = std::move(route.pending);
    added->fillsBaseUrl = route.fillsBaseUrl;
    if (route.query.empty()) {
      impl_->addRouteKeepingQueries(route.method, route.path, std::move(added));
    } else {
      impl_->addQueryRoute(route.method, route.path, std::move(route.query), std::move(added));
    }
  }
  return {};
}

void FixtureServer::observe(Observer observer) {
  std::lock_guard lock(impl_->observerMutex);
  impl_->observer = std::move(observer);
}

std::vector<RecordedRequest> FixtureServer::requests() const {
  std::lock_guard lock(impl_->recordsMutex);
  return {impl_->records.begin(), impl_->records.end()};
}

std::vector<RecordedRequest> FixtureServer::requestsTo(std::string_view path) const {
  std::lock_guard lock(impl_->recordsMutex);
  std::vector<RecordedRequest> matching;
  for (const auto& request : impl_->records) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

std::optional<RecordedRequest> FixtureServer::lastRequest() const {
  std::lock_guard lock(impl_->recordsMutex);
  if (impl_->records.empty()) return std::nullopt;
  return impl_->records.back();
}

bool FixtureServer::waitForRequestCount(std::size_t count, double timeoutSeconds) const {
  std::unique_lock lock(impl_->recordsMutex);
  if (impl_->recordsChanged.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                     [&] { return impl_->received >= count; })) {
    return true;
  }
  // Named for whoever reads the failed test's output: what came, and what not.
  std::string line = "gave up waiting " + ValueConversion::textFromDouble(timeoutSeconds) + " s for " + std::to_string(count) +
                     " requests to " + baseUrl() + "; " + std::to_string(impl_->received) + " came";
  if (impl_->received > impl_->records.size()) line += ", the records hold the last " + std::to_string(impl_->records.size());
  line += ":";
  for (const auto& record : impl_->records) line += "\n  " + record.method + " " + record.path;
  std::fprintf(stderr, "%s\n", line.c_str());
  return false;
}

void FixtureServer::clearRecords() {
  std::deque<RecordedRequest> cleared;
  std::lock_guard lock(impl_->recordsMutex);
  cleared.swap(impl_->records);
  impl_->recordsBytes = 0;
  impl_->received = 0;
}

}  // namespace kelvo::testing
