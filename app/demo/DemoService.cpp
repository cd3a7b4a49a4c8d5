#include "DemoService.h"

#include <filesystem>
#include <utility>

#include "DemoAccounts.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// Where the build draws the demo's pictures from their SVG sources; a demo
// folder of its own drawn pictures ("art/") is served first.
std::string drawnArtDir() { return KELVO_DEMO_DRAWN_ART_DIR; }

}  // namespace

testing::Reply headRefused(const std::string& allowed) {
  testing::Reply reply =
      testing::Reply::json(Value{{"error", "a HEAD is not answered here: the request writes"}, {"allow", allowed}}, 405);
  reply.headers.emplace_back("Allow", allowed);
  return reply;
}

std::string DemoService::storePathIn(const std::string& sandboxRoot) {
  return sandboxRoot + "/DemoService/store.sqlite";
}

DemoService::DemoService(std::unique_ptr<DemoStore> store, DemoContext context)
    : store_(std::move(store)), context_(std::move(context)) {}

Result<std::unique_ptr<DemoService>> DemoService::start(testing::FixtureServer& server, const std::string& storePath,
                                                        const std::string& dataDir) {
  // The starting data's passwords are salted before they are first written.
  auto store = DemoStore::open(storePath, dataDir, [](std::string_view kind, Value& record) {
    if (kind == "user") saltOldPassword(record);
  });
  if (!store) return store.error();
  DemoStore* opened = store->get();
  std::unique_ptr<DemoService> service(
      new DemoService(std::move(*store), DemoContext{server.baseUrl(), kDemoUserId, opened}));
  // What the domains settle in the store as they start (the starting times
  // counted from its first use) goes in with one write.
  DemoStore::Hold hold(*service->store_);
  addQuestionRoutes(server, *service->store_, service->context_);
  addAnswerRoutes(server, *service->store_, service->context_);
  addSearchRoutes(server, *service->store_, service->context_);
  addCommunityRoutes(server, *service->store_, service->context_);
  addDailyRoutes(server, *service->store_, service->context_);
  addMessageRoutes(server, *service->store_, service->context_);
  addStoreRoutes(server, *service->store_, service->context_);
  addUserRoutes(server, *service->store_, service->context_);
  addPageRoutes(server, *service->store_, service->context_);
  addMarkRoutes(server, *service->store_, service->context_);
  addPhotoRecordRoutes(server, *service->store_, service->context_);
  addPictureRoutes(server, *service->store_, std::filesystem::path(dataDir).parent_path().string(), drawnArtDir());
  return service;
}

}  // namespace kelvo::demo
