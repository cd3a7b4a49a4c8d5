// A demo service domain under test: a loopback server with the domain's
// routes over a store in memory, filled from the records a test gives, and
// a plain HTTP client that calls it as the client does (a GET with a query,
// a POST with a form body), logged in as the demo user unless a test sends
// a cookie of its own. Held by one test; its server stops first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DemoContext.h"
#include "DemoStore.h"
#include "platform/foundation/Json.h"
#include "support/FixtureServer.h"

namespace kelvo::demo::sitetest {

using Params = std::vector<std::pair<std::string, std::string>>;

// The demo account's password as the client sends it (the MD5 of "demo").
inline constexpr const char* kDemoDigest = "fe01ce2a7fbac8fafaed7c982a04e229";

// What the server answered: its status, its headers as they came and its
// body, parsed when JSON.
struct Answer {
  int status = 0;
  std::string headers;
  std::string body;
  Value json;
  // The Cookie header that sends the session a login's reply set
  // ("KELVO_SESSION=..."); empty when it set none.
  std::string session;

  long code() const;  // "result.resultCode.code"; -99999 when absent
  const Value& value() const;  // "result.value"; null when absent
};

class DemoSite {
 public:
  using AddRoutes = std::function<void(kelvo::testing::FixtureServer&, DemoStore&, const DemoContext&)>;

  // Fills the store with `data` ({"kind": [records...]...}), written as one
  // data file, and adds the routes; the demo user is "20817".
  DemoSite(const Value& data, const AddRoutes& addRoutes);
  // The same over the data files of `dataDir`.
  DemoSite(const std::string& dataDir, const AddRoutes& addRoutes);
  ~DemoSite();

  // As the demo user.
  Answer get(const std::string& path, const Params& params = {}) const;
  Answer post(const std::string& path, const Params& params) const;
  // A GET carrying exactly the Cookie header `cookie` (none when empty: a
  // logged-out client) and, when `device` is not empty, the client's
  // identity header naming that device as its vendor identifier.
  Answer getWithCookie(const std::string& path, const Params& params, const std::string& cookie,
                       const std::string& device = "") const;
  // A GET, POST or HEAD, as getWithCookie() sends it; for a HEAD only
  // the status and the headers come back.
  Answer send(const std::string& method, const std::string& path, const Params& params, const std::string& cookie,
              const std::string& device = "") const;
  // The Cookie header of a fresh session of `userId`.
  std::string sessionOf(const std::string& userId);
  // The Cookie header get() and post() send: the demo user's session.
  const std::string& demoSession() const { return demoSession_; }

  DemoStore& store() { return *store_; }
  const DemoContext& context() const { return context_; }
  kelvo::testing::FixtureServer& server() { return server_; }

 private:
  void open(const std::string& dataDir, const AddRoutes& addRoutes);

  kelvo::testing::FixtureServer server_;
  std::unique_ptr<DemoStore> store_;
  DemoContext context_;
  std::string demoSession_;
};

}  // namespace kelvo::demo::sitetest
