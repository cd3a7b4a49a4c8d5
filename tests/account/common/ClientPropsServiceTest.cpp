// Client properties end to end against the loopback server: what each
// request sends (several keys stay separate) and what the blocks receive.
#include "account/common/ClientPropsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {
namespace client_props_service_test {

using testing::Reply;

class ClientPropsServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  std::shared_ptr<ClientPropsService> service = ClientPropsService::getInstance();
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(ClientPropsServiceOverLoopback, GetPropsSendsTheKeysSeparatedByCommas) {
  struct Row {
    const char* name;
    std::vector<std::string> keys;
    std::optional<std::string> sent;
  };
  const Row rows[] = {
      {"one key", {"logWindow"}, "logWindow"},
      {"several keys", {"a", "bb", "c"}, "a,bb,c"},
      {"no keys", {}, std::nullopt},
  };
  server.route("GET", "/mobile/getProps.json", Reply::json(envelope(0, {{"map", Value::object()}})));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    bool done = false;
    service->startGetProps(
        owner, row.keys,
        [&](const std::optional<Value>&, const std::shared_ptr<ServiceResultObject>&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    const auto sent = server.requestsTo("/mobile/getProps.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].queryParam("keys"), row.sent);
  }
}

TEST_F(ClientPropsServiceOverLoopback, GetPropsHandsOverTheMapOnlyForCodeZero) {
  struct Row {
    const char* name;
    Value body;
    std::optional<Value> map;
    std::int64_t code;
  };
  const Row rows[] = {
      {"map", envelope(0, {{"map", {{"logWindow", "1"}}}}), Value{{"logWindow", "1"}}, 0},
      {"code one", envelope(1, {{"map", {{"logWindow", "1"}}}}), std::nullopt, 1},
      {"map not a dictionary", envelope(0, {{"map", {"logWindow"}}}), std::nullopt, 0},
      {"no map", envelope(0), std::nullopt, 0},
      {"server failure", envelope(-3, {{"map", {{"k", "v"}}}}), std::nullopt, -3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", "/mobile/getProps.json", Reply::json(row.body));
    bool done = false;
    std::optional<Value> map;
    std::int64_t code = 99;
    service->startGetProps(owner, {"logWindow"},
                           [&](const std::optional<Value>& m, const std::shared_ptr<ServiceResultObject>& result) {
                             map = m;
                             code = result->code;
                             done = true;
                           });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(map, row.map);
    EXPECT_EQ(code, row.code);
  }
}

TEST_F(ClientPropsServiceOverLoopback, PutAndDeleteSendTheirLists) {
  server.route("GET", "/mobile/putProps.json", Reply::json(envelope(0)));
  server.route("GET", "/mobile/delProps.json", Reply::json(envelope(-5)));
  std::vector<std::int64_t> codes;
  auto record = [&](const std::shared_ptr<ServiceResultObject>& result) { codes.push_back(result->code); };

  service->startPutProps(owner, {"a", "b"}, {"1", "2"}, record);
  ASSERT_TRUE(waitFor([&] { return codes.size() == 1; }));
  service->startPutProps(owner, {"a"}, {}, record);
  ASSERT_TRUE(waitFor([&] { return codes.size() == 2; }));
  service->startDeleteProps(owner, {"a", "b"}, record);
  ASSERT_TRUE(waitFor([&] { return codes.size() == 3; }));

  EXPECT_EQ(codes, (std::vector<std::int64_t>{0, 0, -5}));
  const auto puts = server.requestsTo("/mobile/putProps.json");
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(puts[0].queryParam("keys"), "a,b");
  EXPECT_EQ(puts[0].queryParam("values"), "1,2");
  EXPECT_EQ(puts[1].queryParam("keys"), "a");
  EXPECT_EQ(puts[1].queryParam("values"), std::nullopt);
  const auto deletes = server.requestsTo("/mobile/delProps.json");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].method, "GET");
  EXPECT_EQ(deletes[0].queryParam("keys"), "a,b");
}

TEST_F(ClientPropsServiceOverLoopback, StoppedRequestCallsNoBlock) {
  Reply slow = Reply::json(envelope(0, {{"map", {{"k", "v"}}}}));
  slow.delaySeconds = 0.5;
  server.route("GET", "/mobile/getProps.json", slow);
  server.route("GET", "/mobile/delProps.json", Reply::json(envelope(0)));
  bool getCalled = false;
  bool deleteCalled = false;
  service->startGetProps(owner, {"k"}, [&](const std::optional<Value>&, const std::shared_ptr<ServiceResultObject>&) {
    getCalled = true;
  });
  service->stopGetProps(owner.get());
  service->startDeleteProps(owner, {"k"}, [&](const std::shared_ptr<ServiceResultObject>&) { deleteCalled = true; });
  ASSERT_TRUE(waitFor([&] { return deleteCalled; }));
  EXPECT_FALSE(getCalled);
  EXPECT_TRUE(service->observables().empty());
}

}  // namespace client_props_service_test
}  // namespace
}  // namespace kelvo
