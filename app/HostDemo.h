// The host's demo server: the loopback fixture server answering with the
// demo service (what depends on what is asked and posted), the fixed demo
// replies, the bundle's own settings and this machine's clock. Main thread;
// the bundle root must be set.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "DemoService.h"
#include "platform/foundation/Result.h"
#include "support/FixtureServer.h"
#include "support/RecordedRequest.h"

namespace kelvo::host {

// The account the demo replies log in.
inline constexpr const char* kDemoAccount = "90012345678";
inline constexpr const char* kDemoPassword = "demo";

// The demo server's own name: the addresses its settings hand out (the
// launch advert's picture, the banners, the activity) use it, since the
// client keeps them across runs and a later run may serve on another port.
// The host's loopback proxy sends requests for it to the port in use.
inline constexpr const char* kDemoHostName = "kelvo-demo.test";

// Told of each request that no demo reply answers (it gets a 404), on a
// server thread.
using UnknownRequestHandler = std::function<void(const testing::RecordedRequest& request)>;

// The loopback server with the demo service behind it: it stops serving
// before the service's store closes.
class DemoServer : public testing::FixtureServer {
 public:
  DemoServer() = default;
  ~DemoServer();

  demo::DemoService& service() { return *service_; }

 private:
  friend Result<std::unique_ptr<DemoServer>> startDemoServer(int, const std::string&, UnknownRequestHandler,
                                                             const std::string&);
  std::unique_ptr<demo::DemoService> service_;
};

// Starts the server on `port` (0: any free port) with the replies of the
// manifest file `manifest` and the demo service, its store at `storePath`
// (empty: a store in memory) filled when new from the "starting-data" folder beside
// the manifest; an error says which part failed.
Result<std::unique_ptr<DemoServer>> startDemoServer(int port, const std::string& manifest,
                                                    UnknownRequestHandler onUnknown = nullptr,
                                                    const std::string& storePath = "");

// Answers the page table of the replies in `manifest` with its "DAILY"
// page uncached and its "IQ" page without an address: articles and the
// daily practice then open on their native screens.
Result<void> serveNativeDailyPages(testing::FixtureServer& demo, const std::string& manifest);

// Answers the version check with the build after this bundle's, so that
// the client offers the update and marks it.
void announceNewerVersion(testing::FixtureServer& demo);

}  // namespace kelvo::host
