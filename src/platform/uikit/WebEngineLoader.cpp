#include "platform/uikit/WebEngineLoader.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

constexpr const char* kBundleHost = "bundle";

pid_t privateServer = -1;

void stopPrivateServer() {
  if (privateServer > 0) {
    ::kill(privateServer, SIGTERM);
    ::waitpid(privateServer, nullptr, 0);
    privateServer = -1;
  }
}

// A private X server started and not yet heard from: the read end of the
// pipe it writes its display number to, and when it must have answered by.
struct StartingServer {
  pid_t pid = -1;
  int fd = -1;
  std::string number;
  std::chrono::steady_clock::time_point deadline;
  // Starts made so far, this one included.
  int attempt = 1;
};
std::optional<StartingServer> startingServer;

// How long a server has to name its display. A loaded machine (several
// hosts starting at once beside a build) has taken well over 15 s; one
// that has not answered within this is stopped and started once more.
double serverStartLimit = WebEngineLoader::kServerStartSeconds;
constexpr int kServerStarts = 2;

// The exit codes of a child whose exec failed: not found, or found and not
// run.
constexpr int kServerNotFound = 127;
constexpr int kServerNotRun = 126;

const char* const kServerError = "cannot start the X server for web pages: ";

// Starts "Xvfb -displayfd" on a display number it picks, without waiting for
// it (awaitPrivateServer does, and sets DISPLAY).
bool launchPrivateServer(std::string& error, int attempt = 1) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string(kServerError) + "cannot make a pipe for it";
    return false;
  }
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string(kServerError) + "cannot fork";
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // The server ends with this process, however it ends (an exit that
    // skips the atexit stop, a signal): it is told when its parent goes.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(0);
    // The child keeps only the write end, without close-on-exec.
    int out = ::dup(fds[1]);
    int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      ::dup2(devNull, 0);
      ::dup2(devNull, 1);
      ::dup2(devNull, 2);
    }
    std::string fd = std::to_string(out);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
             static_cast<char*>(nullptr));
    ::_exit(errno == ENOENT ? kServerNotFound : kServerNotRun);
  }
  ::close(fds[1]);
  const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(serverStartLimit));
  startingServer = StartingServer{pid, fds[0], {}, std::chrono::steady_clock::now() + limit, attempt};
  return true;
}

std::string secondsText(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// Why a server that named no display did not, once it has been stopped
// (or ended itself) with `status`; `timedOut` when it was still running
// at the limit. `retry` says whether starting it again may help.
std::string serverFailure(int status, bool timedOut, int attempts, bool& retry) {
  retry = true;
  const std::string times = attempts > 1 ? " (started " + std::to_string(attempts) + " times)" : "";
  if (timedOut) return "Xvfb named no display within " + secondsText(serverStartLimit) + " s" + times;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kServerNotFound) {
    retry = false;
    return "Xvfb is not installed (not found on PATH)";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kServerNotRun) {
    retry = false;
    return "Xvfb on PATH cannot be run";
  }
  if (WIFSIGNALED(status)) return "Xvfb was ended by signal " + std::to_string(WTERMSIG(status)) + times;
  return "Xvfb exited with status " + std::to_string(WEXITSTATUS(status)) + " before naming a display" + times;
}

// Reads what the launched server has told of its display number, waiting
// for it (`wait`) or taking only what is there. True once the server is up:
// DISPLAY then points at it, and it is stopped by its pid when the process
// exits; false (error says why) when it did not start within the limit,
// started again once; nullopt while it is still starting and `wait` is
// false.
std::optional<bool> awaitPrivateServer(bool wait, std::string& error) {
  for (;;) {
    auto& server = *startingServer;
    pollfd p{server.fd, POLLIN, 0};
    bool timedOut = false;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(server.deadline -
                                                                              std::chrono::steady_clock::now());
      const int ready = ::poll(&p, 1, wait ? static_cast<int>(std::max<long>(0, left.count())) : 0);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        if (!wait && left.count() > 0) return std::nullopt;
        timedOut = true;
        break;
      }
      char c;
      ssize_t n = ::read(server.fd, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') break;
      server.number.push_back(c);
    }
    ::close(server.fd);
    const StartingServer started = *std::exchange(startingServer, std::nullopt);
    if (!started.number.empty()) {
      privateServer = started.pid;
      std::atexit(stopPrivateServer);
      ::setenv("DISPLAY", (":" + started.number).c_str(), 1);
      return true;
    }
    if (timedOut) ::kill(started.pid, SIGTERM);
    int status = 0;
    ::waitpid(started.pid, &status, 0);
    bool retry = false;
    const std::string why = serverFailure(status, timedOut, started.attempt, retry);
    if (!retry || started.attempt >= kServerStarts) {
      error = kServerError + why;
      return false;
    }
    if (!launchPrivateServer(error, started.attempt + 1)) return false;
  }
}

std::string modulePath() {
  if (const char* path = std::getenv("KELVO_WEBENGINE_MODULE"); path && *path) return path;
  return KELVO_WEBENGINE_MODULE_PATH;
}

// The pages' proxy: the process's own, as the HTTP client reads it
// ("http_proxy", "no_proxy"), so that both take the same road.
void proxyFromEnvironment(webengine::EngineConfig& config) {
  const char* proxy = std::getenv("http_proxy");
  if (!proxy || !*proxy) return;
  config.proxy = proxy;
  const char* ignore = std::getenv("no_proxy");
  std::string hosts = ignore ? ignore : "";
  for (std::size_t start = 0; start <= hosts.size();) {
    auto comma = hosts.find(',', start);
    if (comma == std::string::npos) comma = hosts.size();
    if (comma > start) config.proxyIgnoreHosts.push_back(hosts.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string mimeTypeFor(const std::string& path) {
  auto dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  if (ext == "html" || ext == "htm") return "text/html";
  if (ext == "js") return "text/javascript";
  if (ext == "css") return "text/css";
  if (ext == "json") return "application/json";
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "gif") return "image/gif";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "webp") return "image/webp";
  return "application/octet-stream";
}

std::string bundleFilePrefix() { return "file://" + Bundle::mainBundle()->bundlePath() + "/"; }
std::string bundleSchemePrefix() { return std::string(WebEngineLoader::kBundleScheme) + "://" + kBundleHost + "/"; }

}  // namespace

WebEngineLoader& WebEngineLoader::shared() {
  // Never destroyed: the engine cannot be unloaded and outlives main.
  static auto* loader = new WebEngineLoader;
  return *loader;
}

webengine::Engine* WebEngineLoader::engine() {
  if (!tried_) {
    tried_ = true;
    start();
  }
  return engine_;
}

void WebEngineLoader::startPrewarm(std::function<bool()> busy) {
  if (prewarmSource_) return;
  RunLoop::ExternalSource source;
  source.pump = [this, busy = std::move(busy)] {
    // A page open took every step itself (and while it is open the loop
    // never looks idle). Otherwise one step a turn, each when nothing else
    // waits: a touch that comes between two steps is served before the next.
    const bool pageOpen = engine_ && engine_->hasPages();
    if (!pageOpen && (RunLoop::main().idleAhead() < kPrewarmIdleSeconds || (busy && busy()))) return;
    if (prewarmStep()) stopPrewarm();
  };
  source.maxWait = [] { return kPrewarmCheckSeconds; };
  source.quiet = [] { return true; };
  prewarmSource_ = RunLoop::main().addExternalSource(std::move(source));
}

void WebEngineLoader::stopPrewarm() {
  if (prewarmSource_) RunLoop::main().removeExternalSource(std::exchange(prewarmSource_, 0));
  if (moduleLoad_.joinable()) moduleLoad_.join();
}

bool WebEngineLoader::prewarmStep() {
  if (engine_) return engine_->prewarm();
  if (tried_) return true;
  if (!moduleLoad_.joinable() && !moduleMapped_) {
    if (!beginEnvironment()) return true;
    // The engine's libraries (some 90 MB) are mapped and relocated off the
    // main thread, while a private X server comes up. The module is never
    // unloaded, so the handle is not kept: start() opens it again at no
    // cost, or, coming first, waits for this load.
    moduleLoad_ = std::thread([this, path = modulePath()] {
      ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      moduleMapped_ = true;
    });
    return false;
  }
  const auto ready = prepareEnvironment(false);
  if (ready && !*ready) return true;
  if (!ready || !moduleMapped_) return false;
  if (moduleLoad_.joinable()) moduleLoad_.join();
  return engine() == nullptr;
}

bool WebEngineLoader::shutdown() {
  stopPrewarm();
  if (!engine_) return true;
  if (engine_->hasPages()) return false;
  RunLoop::main().removeExternalSource(std::exchange(engineSource_, 0));
  delete std::exchange(engine_, nullptr);
  tried_ = false;
  return true;
}

bool WebEngineLoader::beginEnvironment() {
  if (environmentBegun_) return environment_.value_or(true);
  environmentBegun_ = true;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    if (!launchPrivateServer(error_)) {
      environment_ = false;
      return false;
    }
    // Held in place for the server's number: a variable set later is then
    // replaced where it stands, never added to a list another thread reads.
    ::setenv("DISPLAY", "", 1);
    ::setenv("GDK_BACKEND", "x11", 1);
  }
  const double scale = UIScreen::mainScreen()->scale();
  // The engine's own settings, unless the caller chose otherwise: no GPU
  // compositing (an X server without GL), settings kept in memory only.
  ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  ::setenv("GSETTINGS_BACKEND", "memory", 0);
  ::setenv("GDK_SCALE", std::to_string(static_cast<int>(scale + 0.5)).c_str(), 0);
  return true;
}

std::optional<bool> WebEngineLoader::prepareEnvironment(bool wait) {
  if (environment_) return *environment_;
  if (!beginEnvironment()) return false;
  if (startingServer) {
    const auto up = awaitPrivateServer(wait, error_);
    if (!up) return std::nullopt;
    if (!*up) return environment_ = false;
  }
  return environment_ = true;
}

void WebEngineLoader::setServerStartSeconds(double seconds) { serverStartLimit = seconds; }

bool WebEngineLoader::start() {
  if (!*prepareEnvironment(true)) return false;
  const double scale = UIScreen::mainScreen()->scale();
  void* module = ::dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    error_ = std::string("cannot load the web engine: ") + (why ? why : "");
    return false;
  }
  using Create = decltype(&kelvoWebEngineCreate);
  auto create = reinterpret_cast<Create>(::dlsym(module, "kelvoWebEngineCreate"));
  if (!create) {
    error_ = "the web engine module has no entry point";
    return false;
  }
  webengine::EngineConfig config;
  config.scale = scale;
  config.bundleScheme = kBundleScheme;
  proxyFromEnvironment(config);
  engine_ = create(webengine::kInterfaceVersion, &config, this, &error_);
  if (!engine_) return false;

  webengine::Engine* engine = engine_;
  RunLoop::ExternalSource source;
  source.pump = [engine] { engine->pump(); };
  source.wakeFd = engine->wakeFd();
  source.maxWait = [engine] { return engine->maxWait(); };
  source.quiet = [engine] { return engine->quiet(); };
  engineSource_ = RunLoop::main().addExternalSource(std::move(source));
  return true;
}

std::string WebEngineLoader::engineURL(const std::string& url) {
  const std::string prefix = bundleFilePrefix();
  if (url.rfind(prefix, 0) != 0) return url;
  return bundleSchemePrefix() + url.substr(prefix.size());
}

std::string WebEngineLoader::clientURL(const std::string& engineUrl) {
  const std::string prefix = bundleSchemePrefix();
  if (engineUrl.rfind(prefix, 0) != 0) return engineUrl;
  return bundleFilePrefix() + engineUrl.substr(prefix.size());
}

bool WebEngineLoader::serveScheme(const std::string& path, std::string& mimeType, std::string& body) {
  std::string relative = path;
  const std::string host = std::string(kBundleHost) + "/";
  if (relative.rfind(host, 0) == 0) relative = relative.substr(host.size());
  // Nothing outside the bundle folder.
  if (relative.empty() || relative.find("..") != std::string::npos) return false;
  auto data = Files::read(Bundle::mainBundle()->bundlePath() + "/" + relative);
  if (!data) return false;
  body.assign(data->begin(), data->end());
  mimeType = mimeTypeFor(relative);
  return true;
}

}  // namespace kelvo
