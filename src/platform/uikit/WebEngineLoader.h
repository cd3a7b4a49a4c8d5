// Opens the web engine when the first web view needs it: a private X server
// when the process has no display, the engine's environment, the engine
// module (dlopen; a process that shows no web view maps none of it), and the
// engine's events served from the main run loop as an external source.
// Also serves the application bundle to pages under a scheme of its own.
// Process-wide (shared()), never destroyed; main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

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

  // Starts the engine and the web process its pages share ahead of the
  // first web view, so that the first page opens as fast as a later one.
  // In steps (the module loaded on a worker, the engine, its anchor page,
  // that page's load), each on a turn of the main loop that is idle
  // (nothing posted, no timer due within kPrewarmIdleSeconds) while `busy`
  // (null: never busy) says false, looked for every kPrewarmCheckSeconds
  // (once the engine runs, the loop never looks idle: `busy` alone then);
  // the web process then comes up while the loop serves other work. A web
  // view made meanwhile takes the steps left itself. Once a process.
  void prewarmWhenIdle(std::function<bool()> busy = nullptr);
  static constexpr double kPrewarmCheckSeconds = 0.25;
  static constexpr double kPrewarmIdleSeconds = 0.05;

  // A file URL inside the application bundle as the engine loads it (the
  // bundle's scheme), and back; other URLs are returned unchanged.
  static std::string engineURL(const std::string& url);
  static std::string clientURL(const std::string& engineUrl);

  bool serveScheme(const std::string& path, std::string& mimeType, std::string& body) override;

 private:
  WebEngineLoader() = default;
  bool start();
  // The display and the engine's environment, once; false (error_ says
  // why) when there is no display to be had.
  bool prepareEnvironment();
  // The prewarm's next step; true when none is left.
  bool takePrewarmStep();

  webengine::Engine* engine_ = nullptr;
  bool tried_ = false;
  std::optional<bool> environment_;
  bool moduleLoading_ = false;
  bool moduleLoaded_ = false;
  bool prewarmed_ = false;
  std::string error_;
};

}  // namespace kelvo
