// Opens the web engine when the first web view needs it, or ahead of it when
// asked to warm it up: a private X server when the process has no display,
// the engine's environment, the engine module (dlopen; a process that shows
// no web view and warms nothing up maps none of it), and the engine's events
// served from the main run loop as an external source.
// Also serves the application bundle to pages under a scheme of its own.
// Process-wide (shared()), never destroyed; main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/uikit/webengine/WebEngine.h"

namespace kelvo {

class WebEngineLoader final : public webengine::EngineHost {
 public:
  static constexpr const char* kBundleScheme = "kxbundle";

  static WebEngineLoader& shared();

  // The engine, started on the first call; null when it cannot start (no X
  // server, no module): lastError() then says why and later calls give null
  // again at once.
  webengine::Engine* engine();
  // The engine when some earlier call started it, else null (starts nothing).
  webengine::Engine* loadedEngine() const { return engine_; }
  const std::string& lastError() const { return error_; }

  // How long a private X server has to name its display before it is
  // stopped and started once more (the second start gets as long): a
  // machine busy with builds and other hosts starting at once can take
  // tens of seconds. When neither start names one, lastError() says why:
  // no Xvfb on PATH, Xvfb exited (its status) or named none in time.
  static constexpr double kServerStartSeconds = 60;
  static void setServerStartSeconds(double seconds);

  // Starts the engine and the web process its pages share ahead of the
  // first web view, so that the first page opens about as fast as a later
  // one. In steps (prewarmStep), each taken on a turn of the main loop when
  // nothing is due on it within kPrewarmIdleSeconds and `busy` (null: never
  // busy) says false, looked at least every kPrewarmCheckSeconds. The
  // warm-up never counts as work the loop has coming (idleAhead()), nor
  // does the engine once warm with no page open. A web view made meanwhile
  // takes the steps left itself. Does nothing while a warm-up runs.
  void startPrewarm(std::function<bool()> busy = nullptr);
  static constexpr double kPrewarmCheckSeconds = 0.1;
  static constexpr double kPrewarmIdleSeconds = 0.05;
  // A warm-up was started and has steps left.
  bool prewarming() const { return prewarmSource_ != 0; }
  // Ends a warm-up still under way where it stands; a module load it began
  // is waited for. The engine, if started, stays.
  void stopPrewarm();
  // Takes the warm-up's next step and returns; true once none is left (the
  // web process is starting or up, or the engine cannot start: lastError()
  // says why). The module is mapped on a thread of its own meanwhile.
  bool prewarmStep();

  // Ends the engine unless a page of it is still there: its events leave the
  // main loop and its web process goes; the next web view starts a fresh
  // one. Stops a warm-up first. Answers whether no engine is left.
  bool shutdown();

  // A file URL inside the application bundle as the engine loads it (the
  // bundle's scheme), and back; other URLs are returned unchanged.
  static std::string engineURL(const std::string& url);
  static std::string clientURL(const std::string& engineUrl);

  bool serveScheme(const std::string& path, std::string& mimeType, std::string& body) override;

 private:
  WebEngineLoader() = default;
  bool start();
  // Once: a private X server launched when the process has no display, and
  // every variable the engine reads set (DISPLAY held for the server's
  // number), before anything of the engine runs; false (error_ says why)
  // when no server can be launched.
  bool beginEnvironment();
  // The display and the engine's environment ready; false (error_ says why)
  // when there is no display to be had; nullopt while a private X server is
  // still starting and `wait` is false.
  std::optional<bool> prepareEnvironment(bool wait);

  webengine::Engine* engine_ = nullptr;
  std::uint64_t engineSource_ = 0;
  bool tried_ = false;
  bool environmentBegun_ = false;
  std::optional<bool> environment_;
  // The warm-up's module load and its end; its loop source (0: none).
  std::thread moduleLoad_;
  std::atomic<bool> moduleMapped_ = false;
  std::uint64_t prewarmSource_ = 0;
  std::string error_;
};

}  // namespace kelvo
