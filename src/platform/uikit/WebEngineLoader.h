// Opens the web engine when the first web view needs it: a private X server
// when the process has no display, the engine's environment, the engine
// module (dlopen; a process that shows no web view maps none of it), and the
// engine's events served from the main run loop as an external source.
// Also serves the application bundle to pages under a scheme of its own.
// Process-wide (shared()), never destroyed; main thread only.
#pragma once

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

  // A file URL inside the application bundle as the engine loads it (the
  // bundle's scheme), and back; other URLs are returned unchanged.
  static std::string engineURL(const std::string& url);
  static std::string clientURL(const std::string& engineUrl);

  bool serveScheme(const std::string& path, std::string& mimeType, std::string& body) override;

 private:
  WebEngineLoader() = default;
  bool start();

  webengine::Engine* engine_ = nullptr;
  bool tried_ = false;
  std::string error_;
};

}  // namespace kelvo
