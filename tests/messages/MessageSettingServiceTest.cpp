// The push token registration against the loopback server: the switch names
// and values it sends.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/service/ServiceResultObject.h"
#include "messages/MessageSettingService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using testing::Reply;

TEST(MessageSettingService, RegistersTheTokenWithTheStoredSwitches) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  ServerConfig::shared()->setSiteURL(server.baseUrl());
  server.route("POST", "/mobile/iostoken.json",
               Reply::json({{"result", {{"resultCode", {{"code", 0}}}, {"value", Value::object()}}}}));
  // Replies off and sound off with vibration on; everything else is on
  // because it was never stored.
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setBool(false, "question_perference");
  defaults->setBool(false, "SoundSwitchStateKey");
  std::shared_ptr<ServiceResultObject> outcome;

  MessageSettingService::getInstance()->startRegisterToken(
      "a1b2", [&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });

  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome != nullptr; }, 10));
  EXPECT_TRUE(outcome->success());
  const auto sent = server.requestsTo("/mobile/iostoken.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("token"), "a1b2");
  EXPECT_EQ(sent[0].formField("settingNames"),
            "Sound,Amsg,Qmsg,Sysmsg,GoodAnswermsg,CommendMsg,AtMsg,AdoptMsg,MainSwitch,PhotoMsg");
  // Best answers and ask-help are never pushed, whatever is stored.
  EXPECT_EQ(sent[0].formField("settingValues"), "1,0,0,1,0,1,0,1,1,1");
  ServerConfig::shared()->setSiteURL(std::nullopt);
}

}  // namespace
}  // namespace kelvo
