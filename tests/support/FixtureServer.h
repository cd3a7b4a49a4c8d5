// The loopback HTTP server that network tests and the application host talk
// to: it answers each method and path with a canned reply, a sequence of
// replies or a handler, can delay, drop, cut or fail a reply, and records
// every request it receives. Held by value by a test or the host; it serves
// on threads of its own. start() and stop() belong to the owner's thread;
// every other member may be called from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Result.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"

namespace kelvo::testing {

class FixtureServer {
 public:
  // Runs on a server thread; may be called for several requests at once.
  // A handler may end its request by throwing a Reply, which goes out as
  // it stands (a check deep in a handler that refuses the request); any
  // other exception is answered 500.
  using Handler = std::function<Reply(const RecordedRequest&)>;

  // The method of a route that answers every method.
  static constexpr const char* kAnyMethod = "*";

  static constexpr const char* kErrorDomain = "KelvoFixtureServerErrorDomain";
  // Errors of start().
  static constexpr long kStartError = 1;
  // Errors of loadManifest(): the file cannot be read, is not JSON, or does
  // not have the manifest's shape.
  static constexpr long kManifestUnreadableError = 2;
  static constexpr long kManifestNotJsonError = 3;
  static constexpr long kManifestInvalidError = 4;

  FixtureServer();
  // Stops the server.
  virtual ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  // Listens on 127.0.0.1 at a port the system picks (or the one bind()
  // took) and returns once connections are accepted. Routes may be added
  // before or after. Requires: not started yet.
  Result<void> start();
  // The same at `port` (0: one the system picks); a port in use is an error.
  Result<void> start(int port);
  // Takes `port` (0: one the system picks) and listens there without
  // serving yet: port() and baseUrl() are known, and a request that comes
  // waits until start() (which then serves on this port) rather than
  // meeting a server that has not all its routes. Before start(); a port
  // in use is an error.
  Result<void> bind(int port);
  // Keeps each connection open for further requests until it has been idle
  // `idleSeconds`, and lets `backlog` connections wait to be accepted and
  // as many be served at once.
  // Before bind() and start(). Without it a connection carries one request (stop() then
  // never waits out an idle one) and the backlog is the server library's.
  void keepConnectionsAlive(int idleSeconds, int backlog);
  // Refuses a request whose body is longer than `bytes` with 413, unread and
  // unrecorded. Before bind() and start(). Without it any body is taken whole.
  void limitBodies(std::size_t bytes);
  // Stops accepting, ends pending delays at once and waits for the requests
  // in progress to finish. Harmless when not running.
  void stop();

  // 0 before start().
  int port() const;
  // "http://127.0.0.1:PORT".
  std::string baseUrl() const;
  // baseUrl() followed by `pathAndQuery` (which starts with "/").
  std::string url(std::string_view pathAndQuery) const;

  // Routes match the method (or kAnyMethod) and the path as sent, still
  // escaped and without the query. An exact route wins over a prefix route,
  // a longer prefix over a shorter one, a route of the method over one of
  // kAnyMethod. A HEAD is answered by the GET route, its headers without
  // the body. Routing the same method and path again replaces the route.
  // Unrouted requests get 404 with a small JSON body.
  void route(const std::string& method, const std::string& path, Reply reply);
  // Serves `replies` in turn, the last one to every later request.
  // Requires: `replies` is not empty.
  void route(const std::string& method, const std::string& path, std::vector<Reply> replies);
  void route(const std::string& method, const std::string& path, Handler handler);
  // Routes every path that starts with `pathPrefix`.
  void routePrefix(const std::string& method, const std::string& pathPrefix, Reply reply);
  void routePrefix(const std::string& method, const std::string& pathPrefix, std::vector<Reply> replies);
  void routePrefix(const std::string& method, const std::string& pathPrefix, Handler handler);

  // Adds the routes of a manifest file:
  //   {"routes": [{"method": "GET", "path": "/mobile/x.json", "status": 200,
  //                "headers": {"X-Name": "value"}, "body": {...},
  //                "setCookies": ["a=b; Path=/"]}]}
  // "method" and "path" are required; "status" defaults to 200. "body" is
  // any JSON, sent as application/json; "bodyText" a string sent as it
  // stands, as text/plain; "bodyFile" a file (relative to the manifest's
  // folder) sent byte for byte, typed by its extension (.html, .js, .css,
  // .json, .png, .jpg, .txt; else application/octet-stream); "contentType"
  // overrides the type. A route may have one of the three or none. In
  // "body" and "bodyText", "${baseUrl}" stands for baseUrl(), filled in as
  // the reply goes out. In place of its own reply keys, a route may give
  // "replies": an array of replies (objects of those keys) served in turn,
  // the last to every later request. A route with "query" (an object of
  // texts, such as {"wenTiId": "7001"}) answers only requests whose query
  // or form values hold every one of them; it wins over the route of the
  // same method and path without "query", which answers the others (a path
  // with query routes only answers the rest as an unrouted path). Unknown keys are
  // errors (they are typos).
  // On any error no route of the file is added.
  Result<void> loadManifest(const std::string& path);

  // Told of each request whole, its body included, on a server thread as it
  // arrives and before it is answered: what the records drop of a large
  // body (see RecordedRequest::kept) can be looked at here. Replaces the
  // observer before; nullptr removes it.
  using Observer = std::function<void(const RecordedRequest&)>;
  void observe(Observer observer);

  // What the records hold in all (RecordedRequest::footprint()): once past
  // it, the oldest records are dropped. Enough for every request of a test
  // or a road; a long run keeps its latest.
  static constexpr std::size_t kKeptRecordsBytes = 16u << 20;

  // The requests received, in arrival order, as RecordedRequest::kept()
  // keeps them, the oldest dropped once they hold kKeptRecordsBytes.
  std::vector<RecordedRequest> requests() const;
  // Those whose path is `path`, in arrival order.
  std::vector<RecordedRequest> requestsTo(std::string_view path) const;
  // The latest request; nullopt when none arrived.
  std::optional<RecordedRequest> lastRequest() const;
  // Waits until at least `count` requests are recorded (since the start or
  // clearRecords(), dropped ones included) or `timeoutSeconds` pass;
  // returns whether they are. A request counts as soon as its body is read,
  // before any delay or fault plays.
  bool waitForRequestCount(std::size_t count, double timeoutSeconds) const;
  void clearRecords();

 private:
  // Serves on the bound port.
  Result<void> serve();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::testing
