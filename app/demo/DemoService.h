// The demo service: the demo site's answers that depend on what is asked
// and what was posted, served from a store in the sandbox by routes on the
// host's loopback server. Held by whoever holds the server, which must stop
// before this goes; its routes run on the server's threads.
#pragma once

#include <memory>
#include <string>

#include "DemoContext.h"
#include "DemoStore.h"
#include "platform/foundation/Result.h"
#include "support/FixtureServer.h"

namespace kelvo::demo {

// The user the demo account logs in as.
inline constexpr const char* kDemoUserId = "20817";

class DemoService {
 public:
  // Where a sandbox keeps the service's store: beside the phone's folders,
  // out of the client's sight.
  static std::string storePathIn(const std::string& sandboxRoot);

  // Opens the store at `storePath` (empty: one in memory, always new),
  // filled from `dataDir` when new, and adds every route of the
  // service to `server`, which must have its port already (bound or
  // serving: routes read its address). The routes replace any of the same
  // method and path.
  static Result<std::unique_ptr<DemoService>> start(testing::FixtureServer& server, const std::string& storePath,
                                                    const std::string& dataDir);

  DemoStore& store() { return *store_; }
  const DemoContext& context() const { return context_; }

 private:
  DemoService(std::unique_ptr<DemoStore> store, DemoContext context);

  std::unique_ptr<DemoStore> store_;
  DemoContext context_;
};

}  // namespace kelvo::demo
