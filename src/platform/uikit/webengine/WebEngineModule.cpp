// The web engine binding on WebKitGTK: one ephemeral context with the sandbox
// off; every page is related to one blank anchor page, so they all share one
// web process. Pages live in off-screen windows (drawn only for snapshots).
//
// The engine's signals only record state and call the PageClient, which
// posts; navigation decisions are kept (referenced) until the host answers.
#include "platform/uikit/webengine/WebEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <sys/epoll.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include "platform/uikit/webengine/StringLoad.h"

namespace kelvo::webengine {
namespace {

// Serves GLib until `done` holds or `timeoutSeconds` pass; returns done.
template <typename Done>
bool pumpUntil(Done done, double timeoutSeconds) {
  const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(timeoutSeconds * 1e6);
  bool timedOut = false;
  guint timer = g_timeout_add(static_cast<guint>(std::max(0.0, timeoutSeconds) * 1000 + 1),
                              +[](gpointer flag) -> gboolean {
                                *static_cast<bool*>(flag) = true;
                                return G_SOURCE_REMOVE;
                              },
                              &timedOut);
  while (!done() && !timedOut && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  if (!timedOut) g_source_remove(timer);
  return done();
}

// `text` as a script string literal; UTF-8 passes through unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) & 0xfe) == 0xa8) {
      // U+2028 and U+2029 end a line in older script grammars.
      out += (static_cast<unsigned char>(text[i + 2]) == 0xa8) ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

bool isTokenChar(unsigned char c) {
  return c > 0x20 && c < 0x7f && !std::strchr("()<>@,;:\\\"/[]?={}", c);
}

// The engine takes only user agents made of "product/version" tokens and
// "(comments)". A text it would refuse (the client identity holds a comma in
// its device model, for instance) goes whole into one comment, so that every
// byte of it still reaches the servers.
std::string engineUserAgent(const std::string& agent) {
  // Words apart by single blanks: a product ("name/version") or a comment
  // in parentheses holding printable text without parentheses of its own.
  bool valid = !agent.empty() && agent.front() != ' ' && agent.back() != ' ';
  bool inComment = false;
  for (std::size_t i = 0; valid && i < agent.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(agent[i]);
    if (inComment) {
      if (c == ')') inComment = false;
      else valid = c >= 0x20 && c < 0x7f && c != '(' && c != '\\';
    } else if (c == '(' && (i == 0 || agent[i - 1] == ' ')) {
      inComment = true;
    } else {
      valid = isTokenChar(c) || c == '/' || (c == ' ' && agent[i + 1] != ' ');
    }
  }
  valid = valid && !inComment;
  if (valid) return agent;
  std::string comment;
  for (char c : agent) {
    const unsigned char u = static_cast<unsigned char>(c);
    comment += (c == '(' || c == ')' || c == '\\' || u < 0x20 || u == 0x7f) ? '-' : c;
  }
  return "Kelvo (" + comment + ")";
}

int urlErrorCode(const GError* error) {
  if (!error) return -1;
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED: return -999;
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST: return -1100;
      default: return -1;
    }
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CANCELLED: return -999;
      case G_IO_ERROR_TIMED_OUT: return -1001;
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return -1004;
      case G_IO_ERROR_NOT_FOUND: return -1100;
      default: return -1;
    }
  }
  if (error->domain == G_RESOLVER_ERROR) return -1003;
  return -1;
}

class GtkEngine;

constexpr const char* kOwnWorld = "kelvo-bridge";
constexpr double kAnchorSeconds = 10;

class GtkPage final : public Page {
 public:
  GtkPage(GtkEngine& engine, PageClient* client, WebKitWebView* related);
  ~GtkPage() override;

  WebKitWebView* view() const { return view_; }

  void setSize(int width, int height) override {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    gtk_widget_set_size_request(GTK_WIDGET(view_), width_, height_);
    gtk_window_resize(GTK_WINDOW(window_), width_, height_);
  }
  void setUserAgent(const std::string& userAgent) override {
    webkit_settings_set_user_agent(webkit_web_view_get_settings(view_), engineUserAgent(userAgent).c_str());
  }
  void setOpaque(bool opaque) override {
    GdkRGBA color = {1, 1, 1, opaque ? 1.0 : 0.0};
    webkit_web_view_set_background_color(view_, &color);
  }
  void load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) override {
    beginLoad();
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    if (SoupMessageHeaders* h = webkit_uri_request_get_http_headers(request)) {
      for (const auto& [name, value] : headers) soup_message_headers_replace(h, name.c_str(), value.c_str());
    }
    webkit_web_view_load_request(view_, request);
    g_object_unref(request);
  }
  void loadData(const std::string& body, const std::string& mimeType, const std::string& encoding,
                const std::string& baseUrl) override {
    beginLoad();
    pendingString_ = PendingString{false, body, mimeType, encoding, baseUrl};
    startString();
  }
  void loadHtml(const std::string& html, const std::string& baseUrl) override {
    beginLoad();
    pendingString_ = PendingString{true, html, "", "", baseUrl};
    startString();
  }
  void answerNavigation(std::uint64_t id, bool allow) override {
    auto it = decisions_.find(id);
    if (it == decisions_.end()) return;
    WebKitPolicyDecision* decision = it->second;
    decisions_.erase(it);
    if (pendingString_ && !pendingString_->load.answered(id, allow)) dropPendingString();
    if (allow) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    g_object_unref(decision);
  }
  void goBack() override {
    beginLoad();
    webkit_web_view_go_back(view_);
  }
  bool canGoBack() const override { return webkit_web_view_can_go_back(view_); }
  void reload() override {
    beginLoad();
    webkit_web_view_reload(view_);
  }
  void stop() override {
    beginLoad();
    webkit_web_view_stop_loading(view_);
  }
  bool isLoading() const override { return webkit_web_view_is_loading(view_) || !decisions_.empty(); }
  std::string url() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }
  void setCorsAllowList(const std::vector<std::string>& origins) override {
    std::vector<std::string> patterns;
    for (const auto& origin : origins) patterns.push_back(origin + "/*");
    std::vector<const char*> list;
    for (const auto& p : patterns) list.push_back(p.c_str());
    list.push_back(nullptr);
    webkit_web_view_set_cors_allowlist(view_, patterns.empty() ? nullptr : list.data());
  }
  void addUserScript(const std::string& source, bool ownWorld) override {
    WebKitUserScript* script =
        ownWorld ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kOwnWorld, nullptr,
                                                    nullptr)
                 : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    if (!script) return;
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
  }
  void addMessageHandler(const std::string& name, bool answers) override {
    if (name.empty() || !handlers_.insert(name).second) return;
    if (answers) {
      webkit_user_content_manager_register_script_message_handler_with_reply(content_, name.c_str(), kOwnWorld);
      std::string signal = "script-message-with-reply-received::" + name;
      g_signal_connect(content_, signal.c_str(), G_CALLBACK(&GtkPage::onScriptMessageWithReply), this);
      return;
    }
    webkit_user_content_manager_register_script_message_handler_in_world(content_, name.c_str(), kOwnWorld);
    std::string signal = "script-message-received::" + name;
    g_signal_connect(content_, signal.c_str(), G_CALLBACK(&GtkPage::onScriptMessage), this);
  }
  std::string evaluate(const std::string& script, double timeoutSeconds) override;
  void run(const std::string& script) override {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
  std::vector<std::uint8_t> snapshot(int& width, int& height, double timeoutSeconds) override;
  void click(double x, double y) override;

 private:
  // A load the owner asked for: whatever string was pending is given up.
  void beginLoad() {
    dropPendingString();
    superseded_ = 0;
  }
  void dropPendingString() {
    cancelStringTimer();
    pendingString_.reset();
  }
  void cancelStringTimer() {
    if (stringTimer_) g_source_remove(stringTimer_);
    stringTimer_ = 0;
  }
  void startString() {
    cancelStringTimer();
    const PendingString& p = *pendingString_;
    if (p.html) {
      webkit_web_view_load_html(view_, p.body.c_str(), p.baseUrl.empty() ? nullptr : p.baseUrl.c_str());
      return;
    }
    GBytes* bytes = g_bytes_new(p.body.data(), p.body.size());
    webkit_web_view_load_bytes(view_, bytes, p.mimeType.c_str(), p.encoding.empty() ? nullptr : p.encoding.c_str(),
                               p.baseUrl.empty() ? nullptr : p.baseUrl.c_str());
    g_bytes_unref(bytes);
  }
  // Loads the pending string again after `delayMs`. `replacing`: over a load
  // of it that started, whose cancellation the owner is not told of.
  void restartStringAfter(guint delayMs, bool replacing) {
    cancelStringTimer();
    restartReplaces_ = replacing;
    stringTimer_ = g_timeout_add(
        delayMs,
        +[](gpointer self) -> gboolean {
          auto* page = static_cast<GtkPage*>(self);
          page->stringTimer_ = 0;
          if (!page->pendingString_) return G_SOURCE_REMOVE;
          switch (page->pendingString_->load.waitEnded(page->awaitsOwner())) {
            case StringLoad::Watch::kWaitMore:
              page->restartStringAfter(kStringCommitMs, page->restartReplaces_);
              break;
            case StringLoad::Watch::kLoadAgain:
              if (page->restartReplaces_) ++page->superseded_;
              page->startString();
              break;
            case StringLoad::Watch::kLetBe: break;
          }
          return G_SOURCE_REMOVE;
        },
        this);
  }
  // Watches the committed string until the engine reports its load ended:
  // a document the engine no longer loads but never reported loaded or
  // failed was dropped unread, and is loaded again over itself.
  void watchReading() {
    cancelStringTimer();
    stringTimer_ = g_timeout_add(
        kStringReadMs,
        +[](gpointer self) -> gboolean {
          auto* page = static_cast<GtkPage*>(self);
          page->stringTimer_ = 0;
          if (!page->pendingString_) return G_SOURCE_REMOVE;
          switch (page->pendingString_->load.readWaitEnded(!webkit_web_view_is_loading(page->view_))) {
            case StringLoad::Watch::kWaitMore: page->watchReading(); break;
            case StringLoad::Watch::kLoadAgain:
              ++page->superseded_;
              page->startString();
              break;
            case StringLoad::Watch::kLetBe: page->dropPendingString(); break;
          }
          return G_SOURCE_REMOVE;
        },
        this);
  }
  // The string's navigation waits for its owner's answer.
  bool awaitsOwner() const { return pendingString_ && decisions_.count(pendingString_->load.decision()) > 0; }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
  static void onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static gboolean onScriptMessageWithReply(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                           gpointer self);
  // The handler's name (the signal's detail) and the message's text; false
  // for a message that is not text.
  bool readScriptMessage(JSCValue* value, const char*& handler, std::string& text) const;

  GtkEngine& engine_;
  PageClient* client_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  std::set<std::string> handlers_;
  std::map<std::uint64_t, WebKitPolicyDecision*> decisions_;
  std::uint64_t nextDecision_ = 1;
  int width_ = 320, height_ = 480;
  // load-failed comes before the FINISHED event of the same load, which then
  // reports nothing more.
  bool failedThisLoad_ = false;
  // A string being loaded, kept until the engine commits it.
  struct PendingString {
    bool html = false;
    std::string body, mimeType, encoding, baseUrl;
    StringLoad load{};
  };
  static constexpr guint kStringCommitMs = 3000;
  static constexpr guint kStringReadMs = 5000;
  std::optional<PendingString> pendingString_;
  // The string's next restart, or the watch on its commit or its reading.
  guint stringTimer_ = 0;
  bool restartReplaces_ = false;
  // Loads replaced by a restart, whose cancellation is not reported.
  int superseded_ = 0;
};

class GtkEngine final : public Engine {
 public:
  GtkEngine(const EngineConfig& config, EngineHost* host) : config_(config), host_(host) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    // The main context belongs to this (the main) thread for good, so that
    // prepare/query may be called from the host's loop.
    g_main_context_acquire(g_main_context_default());

    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    if (!config_.proxy.empty()) {
      std::vector<const char*> ignore;
      for (const auto& host : config_.proxyIgnoreHosts) ignore.push_back(host.c_str());
      ignore.push_back(nullptr);
      WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(config_.proxy.c_str(), ignore.data());
      webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
      webkit_network_proxy_settings_free(proxy);
    }
    context_ = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // No memory cache shared between pages. With it, a page that asks for a
    // script another page is still loading waits on that page's load, and
    // when that page is loaded again or closed meanwhile, the load goes with
    // it: the waiting page never runs the script and never says it is laid
    // out. Every page of a card asks for the same bundle scripts at once.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_set_sandbox_enabled(context_, FALSE);
    cookies_ = webkit_website_data_manager_get_cookie_manager(data);
    webkit_cookie_manager_set_accept_policy(cookies_, WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS);
    g_signal_connect(cookies_, "changed", G_CALLBACK(+[](WebKitCookieManager*, gpointer self) {
                       for (PageClient* c : static_cast<GtkEngine*>(self)->clients_) c->cookiesChanged();
                     }),
                     this);
    if (!config_.bundleScheme.empty()) {
      webkit_web_context_register_uri_scheme(context_, config_.bundleScheme.c_str(), &GtkEngine::onSchemeRequest,
                                             this, nullptr);
      WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
      webkit_security_manager_register_uri_scheme_as_secure(security, config_.bundleScheme.c_str());
      webkit_security_manager_register_uri_scheme_as_cors_enabled(security, config_.bundleScheme.c_str());
    }
  }
  ~GtkEngine() override {
    if (anchor_) {
      g_signal_handlers_disconnect_by_data(anchor_, this);
      g_object_unref(anchor_);
    }
    g_signal_handlers_disconnect_by_data(cookies_, this);
    g_object_unref(context_);
    g_main_context_release(g_main_context_default());
    if (epoll_ >= 0) close(epoll_);
  }

  std::unique_ptr<Page> createPage(PageClient* client) override {
    auto page = std::make_unique<GtkPage>(*this, client, anchorView());
    clients_.insert(client);
    return page;
  }
  void pageGone(PageClient* client) { clients_.erase(client); }

  void pump() override {
    // Bounded, so that a busy engine cannot starve the host's own work; and
    // it ends with the round that handed a page's message to its client,
    // whose handling waits on the host's loop (the page's answer with it).
    heardPage_ = false;
    for (int i = 0; i < 64 && !heardPage_ && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }
  // A page's message went to its client during this pump.
  void heardPage() { heardPage_ = true; }

  double maxWait() override {
    GMainContext* ctx = g_main_context_default();
    gint priority = 0;
    if (g_main_context_prepare(ctx, &priority)) return 0;
    gint timeout = -1;
    int n = g_main_context_query(ctx, priority, &timeout, fds_.data(), static_cast<gint>(fds_.size()));
    if (n > static_cast<int>(fds_.size())) {
      fds_.resize(static_cast<std::size_t>(n));
      n = g_main_context_query(ctx, priority, &timeout, fds_.data(), n);
    }
    // Join the descriptors into the one the host sleeps on. This runs every
    // time the host's loop goes to sleep: the list is kept, not made anew.
    std::vector<std::pair<int, std::uint32_t>>& wanted = wanted_;
    wanted.clear();
    for (int i = 0; i < n; ++i) {
      const GPollFD& fd = fds_[static_cast<std::size_t>(i)];
      std::uint32_t events = 0;
      if (fd.events & G_IO_IN) events |= EPOLLIN;
      if (fd.events & G_IO_OUT) events |= EPOLLOUT;
      if (fd.events & G_IO_PRI) events |= EPOLLPRI;
      auto same = std::find_if(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == fd.fd; });
      if (same == wanted.end()) wanted.emplace_back(fd.fd, events);
      else same->second |= events;
    }
    const auto isWanted = [&](int fd) {
      return std::any_of(wanted.begin(), wanted.end(), [fd](const auto& w) { return w.first == fd; });
    };
    for (auto it = joined_.begin(); it != joined_.end();) {
      if (!isWanted(it->first)) {
        epoll_ctl(epoll_, EPOLL_CTL_DEL, it->first, nullptr);
        it = joined_.erase(it);
      } else {
        ++it;
      }
    }
    for (const auto& [fd, events] : wanted) {
      epoll_event ev{};
      ev.events = events;
      ev.data.fd = fd;
      auto it = joined_.find(fd);
      if (it == joined_.end()) {
        if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) == 0) joined_[fd] = events;
      } else if (it->second != events) {
        epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &ev);
        it->second = events;
      }
    }
    return timeout < 0 ? -1.0 : timeout / 1000.0;
  }
  int wakeFd() const override { return epoll_; }

  void setCookies(const std::vector<Cookie>& cookies) override {
    int pending = 0;
    for (const Cookie& c : cookies) {
      SoupCookie* cookie = soup_cookie_new(c.name.c_str(), c.value.c_str(), c.domain.c_str(),
                                           c.path.empty() ? "/" : c.path.c_str(), -1);
      if (c.expires >= 0) {
        GDateTime* when = g_date_time_new_from_unix_utc(static_cast<gint64>(c.expires));
        soup_cookie_set_expires(cookie, when);
        g_date_time_unref(when);
      }
      soup_cookie_set_secure(cookie, c.secure);
      soup_cookie_set_http_only(cookie, c.httpOnly);
      // The client's own cookies (its session among them) travel only with
      // requests its own sites start: a page of another site that posts a
      // form or loads a picture there gets no session with it.
      soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_LAX);
      ++pending;
      webkit_cookie_manager_add_cookie(
          cookies_, cookie, nullptr,
          +[](GObject* source, GAsyncResult* result, gpointer counter) {
            webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            --*static_cast<int*>(counter);
          },
          &pending);
      soup_cookie_free(cookie);
    }
    // The callbacks hold &pending: wait for every one of them.
    while (pending > 0) g_main_context_iteration(nullptr, TRUE);
  }

  std::vector<Cookie> cookiesForUrl(const std::string& url) override {
    struct Wait {
      bool done = false;
      GList* list = nullptr;
    } wait;
    webkit_cookie_manager_get_cookies(
        cookies_, url.c_str(), nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          auto* w = static_cast<Wait*>(data);
          w->list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
          w->done = true;
        },
        &wait);
    while (!wait.done) g_main_context_iteration(nullptr, TRUE);
    std::vector<Cookie> out;
    for (GList* l = wait.list; l; l = l->next) {
      auto* cookie = static_cast<SoupCookie*>(l->data);
      Cookie c;
      c.name = soup_cookie_get_name(cookie);
      c.value = soup_cookie_get_value(cookie);
      c.domain = soup_cookie_get_domain(cookie);
      c.path = soup_cookie_get_path(cookie);
      if (GDateTime* when = soup_cookie_get_expires(cookie)) c.expires = static_cast<double>(g_date_time_to_unix(when));
      c.secure = soup_cookie_get_secure(cookie);
      c.httpOnly = soup_cookie_get_http_only(cookie);
      out.push_back(std::move(c));
    }
    g_list_free_full(wait.list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    return out;
  }

  void clearCaches() override {
    webkit_web_context_clear_cache(context_);
    bool done = false;
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context_);
    webkit_website_data_manager_clear(
        data, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE), 0,
        nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer flag) {
          webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
          *static_cast<bool*>(flag) = true;
        },
        &done);
    while (!done) g_main_context_iteration(nullptr, TRUE);
  }

  bool prewarm() override {
    if (!anchor_) {
      anchor_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, nullptr));
      g_object_ref_sink(anchor_);
      // The empty document's load (the next step) is what starts the web
      // process; its end, or the process ending, says the process is up.
      g_signal_connect(anchor_, "load-changed",
                       G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         if (event == WEBKIT_LOAD_FINISHED) static_cast<GtkEngine*>(self)->anchorReady_ = true;
                       }),
                       this);
      g_signal_connect(anchor_, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, gint, gpointer self) {
                         static_cast<GtkEngine*>(self)->anchorReady_ = true;
                       }),
                       this);
      return false;
    }
    if (!anchorLoading_) {
      anchorLoading_ = true;
      webkit_web_view_load_html(anchor_, "", nullptr);
    }
    return true;
  }
  bool hasPages() const override { return !clients_.empty(); }
  bool quiet() const override { return clients_.empty() && (!anchorLoading_ || anchorReady_); }

  WebKitWebView* anchorView() {
    while (!prewarm()) {
    }
    // Its process running before any page is made in it; a start under way
    // is waited out here, not begun again.
    pumpUntil([&] { return anchorReady_; }, kAnchorSeconds);
    return anchor_;
  }
  const EngineConfig& config() const { return config_; }

 private:
  static void onSchemeRequest(WebKitURISchemeRequest* request, gpointer self) {
    auto* engine = static_cast<GtkEngine*>(self);
    std::string uri = webkit_uri_scheme_request_get_uri(request);
    std::string prefix = engine->config_.bundleScheme + "://";
    std::string path = uri.rfind(prefix, 0) == 0 ? uri.substr(prefix.size()) : uri;
    if (auto cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
    if (char* unescaped = g_uri_unescape_string(path.c_str(), nullptr)) {
      path = unescaped;
      g_free(unescaped);
    }
    std::string mime, body;
    if (!engine->host_->serveScheme(path, mime, body)) {
      GError* error = g_error_new(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, "no such file");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(body.size()), mime.c_str());
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  EngineConfig config_;
  EngineHost* host_;
  WebKitWebContext* context_ = nullptr;
  WebKitCookieManager* cookies_ = nullptr;
  // Every page is related to this one, which never navigates, so that pages
  // share its web process. A page of its own process could be moved to a
  // fresh one on its first navigation, and a string loaded into it was then
  // asked for again by its base address, leaving a blank page.
  WebKitWebView* anchor_ = nullptr;
  // The anchor's first load was asked for; it has ended (or its process
  // has).
  bool anchorLoading_ = false;
  bool anchorReady_ = false;
  std::set<PageClient*> clients_;
  int epoll_ = -1;
  bool heardPage_ = false;
  std::vector<GPollFD> fds_ = std::vector<GPollFD>(16);
  std::map<int, std::uint32_t> joined_;
  std::vector<std::pair<int, std::uint32_t>> wanted_;  // maxWait's, kept between calls
};

GtkPage::GtkPage(GtkEngine& engine, PageClient* client, WebKitWebView* related) : engine_(engine), client_(client) {
  content_ = webkit_user_content_manager_new();
  // A related view shares the anchor's web process (and its context).
  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager", content_, nullptr));
  g_object_ref_sink(view_);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkPage::onDecidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkPage::onLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(&GtkPage::onLoadFailed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkPage::onProcessTerminated), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(&GtkPage::onScriptDialog), this);

  window_ = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  setSize(width_, height_);
  gtk_widget_show_all(window_);
}

GtkPage::~GtkPage() {
  cancelStringTimer();
  engine_.pageGone(client_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(content_, this);
  for (auto& [id, decision] : decisions_) {
    webkit_policy_decision_ignore(decision);
    g_object_unref(decision);
  }
  decisions_.clear();
  webkit_web_view_stop_loading(view_);
  gtk_widget_destroy(window_);
  g_object_unref(view_);
  g_object_unref(content_);
}

gboolean GtkPage::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self) {
  auto* page = static_cast<GtkPage*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // What the engine cannot show (a download) is not shown.
    if (!webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  NavigationType navType = NavigationType::Other;
  switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: navType = NavigationType::LinkClicked; break;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: navType = NavigationType::FormSubmitted; break;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: navType = NavigationType::BackForward; break;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: navType = NavigationType::Reload; break;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: navType = NavigationType::FormResubmitted; break;
    default: break;
  }
  std::uint64_t id = page->nextDecision_++;
  switch (page->pendingString_ ? page->pendingString_->load.asked(id) : StringLoad::Ask::kOwner) {
    case StringLoad::Ask::kOwner: break;
    case StringLoad::Ask::kUse: webkit_policy_decision_use(decision); return TRUE;
    case StringLoad::Ask::kRefuseAndLoadAgain:
      webkit_policy_decision_ignore(decision);
      page->restartStringAfter(0, false);
      return TRUE;
  }
  page->decisions_[id] = WEBKIT_POLICY_DECISION(g_object_ref(decision));
  page->client_->navigationRequested(id, uri ? uri : "", navType);
  return TRUE;
}

void GtkPage::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* page = static_cast<GtkPage*>(self);
  const char* uri = webkit_web_view_get_uri(view);
  if (page->pendingString_) {
    StringLoad& load = page->pendingString_->load;
    if (event == WEBKIT_LOAD_STARTED && load.isCommitted()) {
      // The string's document navigates on its own: the load is no longer
      // the string's.
      page->dropPendingString();
    } else if (event == WEBKIT_LOAD_STARTED) {
      // A started string needs no network to commit: one that has not
      // committed after a while is stuck, and is loaded again over itself.
      page->restartStringAfter(kStringCommitMs, true);
    } else if (event == WEBKIT_LOAD_COMMITTED) {
      load.committed();
      page->watchReading();
    } else if (event == WEBKIT_LOAD_FINISHED && load.isCommitted()) {
      // (A load the string replaced also finishes, after the string's own
      // load began.)
      page->dropPendingString();
    }
  }
  if (event == WEBKIT_LOAD_STARTED) {
    page->client_->loadStarted(uri ? uri : "");
  } else if (event == WEBKIT_LOAD_FINISHED) {
    // load-failed comes before the FINISHED of a failed load; that one
    // reported already.
    if (!page->failedThisLoad_) page->client_->loadFinished(uri ? uri : "");
    page->failedThisLoad_ = false;
  }
}

gboolean GtkPage::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  auto* page = static_cast<GtkPage*>(self);
  page->failedThisLoad_ = true;
  if (page->superseded_ > 0 && urlErrorCode(error) == -999) {
    --page->superseded_;
    return TRUE;
  }
  // A refused navigation ("interrupted by policy change") loaded and failed
  // nothing as far as the page's owner is concerned.
  if (error && error->domain == WEBKIT_POLICY_ERROR) return TRUE;
  // The string's document ended with an error: nothing more to watch.
  if (page->pendingString_ && page->pendingString_->load.isCommitted()) page->dropPendingString();
  page->client_->loadFailed(uri ? uri : "", urlErrorCode(error), error ? error->message : "");
  return TRUE;
}

void GtkPage::onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  auto* page = static_cast<GtkPage*>(self);
  // The owner hears the load failed; a committed string's document ended
  // with its process, not dropped by it, and is not loaded again behind
  // the owner's back.
  if (page->pendingString_ && page->pendingString_->load.isCommitted()) page->dropPendingString();
  page->client_->processCrashed();
}

gboolean GtkPage::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  auto* page = static_cast<GtkPage*>(self);
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: page->client_->alertShown(webkit_script_dialog_get_message(dialog)); break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: webkit_script_dialog_confirm_set_confirmed(dialog, FALSE); break;
    default: break;  // a prompt left unanswered gives null
  }
  return TRUE;
}

bool GtkPage::readScriptMessage(JSCValue* value, const char*& handler, std::string& text) const {
  const GSignalInvocationHint* hint = g_signal_get_invocation_hint(content_);
  handler = hint && hint->detail ? g_quark_to_string(hint->detail) : "";
  if (!jsc_value_is_string(value)) return false;
  char* chars = jsc_value_to_string(value);
  if (chars) text = chars;
  g_free(chars);
  return true;
}

void GtkPage::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* page = static_cast<GtkPage*>(self);
  const char* handler = nullptr;
  std::string text;
  if (!page->readScriptMessage(webkit_javascript_result_get_js_value(result), handler, text)) return;
  page->engine_.heardPage();
  page->client_->scriptMessage(handler, std::move(text), page->url(), nullptr);
}

// Answers a page's message through the engine's reply: the text travels
// back with the message's own round trip.
class GtkScriptReply final : public ScriptReply {
 public:
  GtkScriptReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  // Unanswered, the engine answers undefined when the last reference goes.
  ~GtkScriptReply() override {
    if (reply_) webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  void send(const std::string& text) override {
    if (!reply_) return;
    // Text from the host is JSON or empty: no NUL inside it.
    JSCValue* value = jsc_value_new_string(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(reply_);
    reply_ = nullptr;
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

gboolean GtkPage::onScriptMessageWithReply(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                           gpointer self) {
  auto* page = static_cast<GtkPage*>(self);
  auto answer = std::make_shared<GtkScriptReply>(reply, jsc_value_get_context(value));
  const char* handler = nullptr;
  std::string text;
  // A message that is not text gets no answer.
  if (page->readScriptMessage(value, handler, text)) {
    page->engine_.heardPage();
    page->client_->scriptMessage(handler, std::move(text), page->url(), std::move(answer));
  }
  return TRUE;
}

std::string GtkPage::evaluate(const std::string& script, double timeoutSeconds) {
  // Indirect eval runs the text at global scope, as the page's own scripts.
  std::string wrapped = "(function(){var r=(0,eval)(" + quoted(script) +
                        ");return (r===undefined||r===null)?'':String(r);})()";
  struct Wait {
    bool done = false;
    std::string text;
    int refs = 2;  // the caller and the callback: whoever leaves last frees
  };
  auto* wait = new Wait;
  webkit_web_view_evaluate_javascript(
      view_, wrapped.c_str(), static_cast<gssize>(wrapped.size()), nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* w = static_cast<Wait*>(data);
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value) {
          if (jsc_value_is_string(value)) {
            char* text = jsc_value_to_string(value);
            w->text = text ? text : "";
            g_free(text);
          }
          g_object_unref(value);
        }
        w->done = true;
        if (--w->refs == 0) delete w;
      },
      wait);
  bool done = pumpUntil([&] { return wait->done; }, timeoutSeconds);
  std::string text = done ? wait->text : std::string();
  if (--wait->refs == 0) delete wait;
  return text;
}

void GtkPage::click(double x, double y) {
  GtkWidget* widget = GTK_WIDGET(view_);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  int rootX = 0, rootY = 0;
  gdk_window_get_root_coords(window, static_cast<int>(x), static_cast<int>(y), &rootX, &rootY);
  // The engine follows the pointer before it takes a press.
  GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
  motion->motion.window = GDK_WINDOW(g_object_ref(window));
  motion->motion.send_event = TRUE;
  motion->motion.time = GDK_CURRENT_TIME;
  motion->motion.x = x;
  motion->motion.y = y;
  motion->motion.x_root = rootX;
  motion->motion.y_root = rootY;
  if (pointer) gdk_event_set_device(motion, pointer);
  gtk_widget_event(widget, motion);
  gdk_event_free(motion);
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.x_root = rootX;
    event->button.y_root = rootY;
    event->button.button = GDK_BUTTON_PRIMARY;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    if (pointer) gdk_event_set_device(event, pointer);
    gtk_widget_event(widget, event);
    gdk_event_free(event);
  }
}

std::vector<std::uint8_t> GtkPage::snapshot(int& width, int& height, double timeoutSeconds) {
  struct Wait {
    bool done = false;
    cairo_surface_t* surface = nullptr;
    int refs = 2;
  };
  auto* wait = new Wait;
  webkit_web_view_get_snapshot(
      view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* w = static_cast<Wait*>(data);
        w->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        w->done = true;
        if (--w->refs == 0) {
          if (w->surface) cairo_surface_destroy(w->surface);
          delete w;
        }
      },
      wait);
  pumpUntil([&] { return wait->done; }, timeoutSeconds);
  std::vector<std::uint8_t> rgba;
  width = height = 0;
  if (wait->done && wait->surface) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(wait->surface),
                                                        cairo_image_surface_get_height(wait->surface));
    if (cairo_surface_get_type(wait->surface) == CAIRO_SURFACE_TYPE_IMAGE) {
      cairo_surface_destroy(image);
      image = cairo_surface_reference(wait->surface);
    } else {
      cairo_t* cr = cairo_create(image);
      cairo_set_source_surface(cr, wait->surface, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    cairo_surface_flush(image);
    width = cairo_image_surface_get_width(image);
    height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        // Premultiplied native-endian ARGB to straight RGBA.
        const std::uint32_t p = row[x];
        const unsigned a = p >> 24;
        auto un = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
        std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        out[0] = static_cast<std::uint8_t>(un((p >> 16) & 0xff));
        out[1] = static_cast<std::uint8_t>(un((p >> 8) & 0xff));
        out[2] = static_cast<std::uint8_t>(un(p & 0xff));
        out[3] = static_cast<std::uint8_t>(a);
      }
    }
    cairo_surface_destroy(image);
  }
  if (--wait->refs == 0) {
    if (wait->surface) cairo_surface_destroy(wait->surface);
    delete wait;
  }
  return rgba;
}

}  // namespace
}  // namespace kelvo::webengine

extern "C" __attribute__((visibility("default"))) kelvo::webengine::Engine* kelvoWebEngineCreate(
    int interfaceVersion, const kelvo::webengine::EngineConfig* config, kelvo::webengine::EngineHost* host,
    std::string* error) {
  if (interfaceVersion != kelvo::webengine::kInterfaceVersion) {
    if (error) *error = "web engine module of another interface version";
    return nullptr;
  }
  // A busy X server can refuse a connection for a moment: a display that is
  // named is tried a few more times before the engine gives up.
  bool opened = gtk_init_check(nullptr, nullptr);
  const bool named = g_getenv("DISPLAY") && *g_getenv("DISPLAY");
  for (int attempt = 1; !opened && named && attempt <= 4; ++attempt) {
    g_usleep(static_cast<gulong>(attempt) * 250000);
    opened = gtk_init_check(nullptr, nullptr);
  }
  if (!opened) {
    if (error) *error = "cannot open the display";
    return nullptr;
  }
  return new kelvo::webengine::GtkEngine(*config, host);
}
