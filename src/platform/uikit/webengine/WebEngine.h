// The boundary between the web view stand-in and the web engine binding. The
// binding is a shared module of its own (it pulls in a browser engine of some
// 90 MB), opened with dlopen when the first web view is made; a process that
// shows no web view never maps it. Only plain C++ types cross: no toolkit or
// engine type appears here, and the module links none of the client's
// libraries (it would get copies of their singletons).
//
// Everything here is main-thread only. The module never calls host code that
// may re-enter it: every PageClient call only records or posts work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::webengine {

// Bumped whenever a type below changes, so that a stale module is refused.
inline constexpr int kInterfaceVersion = 4;

struct EngineConfig {
  // Pixels per point of the screen the pages are drawn for.
  double scale = 1;
  // Custom scheme whose requests `EngineHost::serveScheme` answers (the
  // application bundle).
  std::string bundleScheme;
  // The HTTP proxy every page's requests go through ("http://host:port"),
  // but those to `proxyIgnoreHosts`; empty: the system's settings.
  std::string proxy;
  std::vector<std::string> proxyIgnoreHosts;
};

struct Cookie {
  std::string name, value, domain, path;
  // Seconds since 1970; negative for a session cookie.
  double expires = -1;
  bool secure = false;
  bool httpOnly = false;
};

// The host's answers that the engine asks for synchronously.
class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // A request of the bundle scheme; `path` is the part after "scheme://".
  // Returns false when there is no such file.
  virtual bool serveScheme(const std::string& path, std::string& mimeType, std::string& body) = 0;
};

// Navigation types as the platform numbers them.
enum class NavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

// The answer to one message of a handler that answers: the text the page's
// postMessage promise resolves to. Given at most once; one dropped unanswered
// resolves it to undefined (the page's promise never hangs).
class ScriptReply {
 public:
  virtual ~ScriptReply() = default;
  virtual void send(const std::string& text) = 0;
};

// What a page tells its owner. Each call arrives from inside the engine's
// event dispatch; implementations post to the run loop.
class PageClient {
 public:
  virtual ~PageClient() = default;
  // A main-frame navigation awaits `Page::answerNavigation(id, ...)`.
  virtual void navigationRequested(std::uint64_t id, const std::string& url, NavigationType type) = 0;
  virtual void loadStarted(const std::string& url) = 0;
  virtual void loadFinished(const std::string& url) = 0;
  // `code` is a platform URL error code (-999 cancelled, -1001 timed out,
  // -1003 host not found, -1004 cannot connect, -1100 no such file, -1 other).
  virtual void loadFailed(const std::string& url, int code, const std::string& message) = 0;
  // The web process ended while showing the page.
  virtual void processCrashed() = 0;
  // A text posted to message handler `handler` and the top document's
  // address at the time; `reply` answers it (null for a handler that does
  // not answer). Messages that are not text are dropped.
  virtual void scriptMessage(const std::string& handler, std::string message, const std::string& topUrl,
                             std::shared_ptr<ScriptReply> reply) = 0;
  // alert(); confirm() and prompt() are answered false and null at once.
  virtual void alertShown(const std::string& text) = 0;
  // The engine's cookies changed.
  virtual void cookiesChanged() = 0;
};

class Page {
 public:
  virtual ~Page() = default;
  // Size in points of the page's viewport.
  virtual void setSize(int width, int height) = 0;
  virtual void setUserAgent(const std::string& userAgent) = 0;
  virtual void setOpaque(bool opaque) = 0;
  // Origins ("http://127.0.0.1:8080") whose resources this page's documents
  // may read across origins.
  virtual void setCorsAllowList(const std::vector<std::string>& origins) = 0;
  // A script run at document start in the top frame of every later document:
  // in the page's own world, or in a world of its own where the message
  // handler lives and which other frames and the page's scripts cannot reach.
  virtual void addUserScript(const std::string& source, bool ownWorld) = 0;
  // Messages posted to window.webkit.messageHandlers[name] in the own world
  // reach PageClient::scriptMessage. With `answers`, the page's postMessage
  // gives a promise of the owner's reply: an answer goes back on the
  // message's own round trip, with no script evaluated for it.
  virtual void addMessageHandler(const std::string& name, bool answers) = 0;
  // A GET of `url` with extra headers.
  virtual void load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) = 0;
  // Shows `body` as if it came from `baseUrl`.
  virtual void loadData(const std::string& body, const std::string& mimeType, const std::string& encoding,
                        const std::string& baseUrl) = 0;
  virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
  virtual void answerNavigation(std::uint64_t id, bool allow) = 0;
  virtual void goBack() = 0;
  virtual bool canGoBack() const = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  virtual bool isLoading() const = 0;
  virtual std::string url() const = 0;
  // Evaluates `script` in the page's world and waits, serving only the
  // engine's own events, for `String()` of its value. undefined, null, an
  // exception or no answer within `timeoutSeconds` give "".
  virtual std::string evaluate(const std::string& script, double timeoutSeconds) = 0;
  // Fire and forget: evaluates `script` in the page's world.
  virtual void run(const std::string& script) = 0;
  // A click of the primary button at `x`, `y` (points in the viewport), as
  // the page gets it from a pointer: the pointer moves there, presses and
  // releases.
  virtual void click(double x, double y) = 0;
  // The visible region drawn by the engine: RGBA, straight alpha, rows of
  // width*4 bytes. Empty when no snapshot came within `timeoutSeconds`.
  virtual std::vector<std::uint8_t> snapshot(int& width, int& height, double timeoutSeconds) = 0;
};

class Engine {
 public:
  virtual ~Engine() = default;
  // A page whose events go to `client` (not owned; outlives the page). The
  // first waits until the web process that pages share is up.
  virtual std::unique_ptr<Page> createPage(PageClient* client) = 0;
  // Takes the next step toward that web process and returns at once; true
  // once every step is taken (later calls do nothing). The process then
  // comes up while pump() serves the engine; a page made meanwhile takes
  // the steps left and waits only for what is left of the start.
  virtual bool prewarm() = 0;
  // Whether a page made by createPage is still there.
  virtual bool hasPages() const = 0;
  // No page is open and no start of the web process is under way: nothing
  // the engine has coming is anyone's to wait for.
  virtual bool quiet() const = 0;

  // Serves the engine's events that are ready, without blocking.
  virtual void pump() = 0;
  // Before the host's loop sleeps: the longest wait (seconds; negative for
  // no limit) before pump() must run again; the engine's descriptors are
  // joined into wakeFd().
  virtual double maxWait() = 0;
  virtual int wakeFd() const = 0;

  // Synchronous (serving engine events only while waiting).
  virtual void setCookies(const std::vector<Cookie>& cookies) = 0;
  virtual std::vector<Cookie> cookiesForUrl(const std::string& url) = 0;
  // Empties the memory and disk caches.
  virtual void clearCaches() = 0;
};

}  // namespace kelvo::webengine

// The module's one entry point: null when the engine cannot start (no display,
// for instance). `host` outlives the engine. `error` says why on failure.
extern "C" kelvo::webengine::Engine* kelvoWebEngineCreate(int interfaceVersion,
                                                         const kelvo::webengine::EngineConfig* config,
                                                         kelvo::webengine::EngineHost* host, std::string* error);
