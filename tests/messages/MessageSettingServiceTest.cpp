// The notification switches and the push token registration against the
// loopback server: what is loaded, when and what is saved, and the switch
// names and values the registration sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/service/ServiceResultObject.h"
#include "messages/MessageSettingService.h"
#include "messages/MessageSwitchManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;

// The eleven keys under which switches are stored: nine notification preferences plus sound and
// vibration. forgetSwitches clears all of them, and the save test expects every one to be written.
const char* const kSwitchKeys[] = {"question_perference", "system_perference",   "best_perference",
                                   "discuss_perference",  "askHelp_perference",  "adopt_perference",
                                   "community_perference", "allable_perference", "camera_perference",
                                   "SoundSwitchStateKey", "VibrateSwitchStateKey"};

// Every test starts as a fresh install: no switch stored, the manager
// loaded from nothing.
class SwitchesTest : public ::testing::Test {
 protected:
  // Starts the loopback server, points the site at it and answers every token registration with
  // code 0, then clears the switches so each test begins with no stored value.
  SwitchesTest() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    server.route("POST", "/mobile/iostoken.json",
                 Reply::json({{"result", {{"resultCode", {{"code", 0}}}, {"value", Value::object()}}}}));
    forgetSwitches();
  }
  ~SwitchesTest() override {
    // Waits up to 5 s for a pending save to finish, so it cannot write after the keys are cleared
    // below.
    RunLoop::main().runUntil([&] { return !switches->saving(); }, 5);
    forgetSwitches();
    // The defaults' file write waits for the end of the turn.
    RunLoop::main().drain();
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  // Removing the keys is not enough on its own: the shared manager keeps its loaded values until
  // reloadForTesting reads the now-empty defaults.
  void forgetSwitches() {
    for (const char* key : kSwitchKeys) defaults->removeObjectForKey(key);
    switches->reloadForTesting();
  }

  // Registers the stored switches and answers the values sent.
  std::string registeredValues() {
    std::shared_ptr<ServiceResultObject> outcome;
    // Counting earlier requests lets the helper check that this call sent exactly one new
    // registration. Otherwise it returns an empty string, which matches no expected row.
    const std::size_t before = server.requestsTo("/mobile/iostoken.json").size();
    MessageSettingService::getInstance()->startRegisterToken(
        "a1b2", [&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome != nullptr; }, 10));
    const auto sent = server.requestsTo("/mobile/iostoken.json");
    if (sent.size() != before + 1) return "";
    EXPECT_EQ(sent.back().formField("token"), "a1b2");
    // Ten names are sent while eleven switches are stored. The community switch changes nothing
    // sent (see its row below), and sound and vibration share the single Sound value.
    EXPECT_EQ(sent.back().formField("settingNames"),
              "Sound,Amsg,Qmsg,Sysmsg,GoodAnswermsg,CommendMsg,AtMsg,AdoptMsg,MainSwitch,PhotoMsg");
    return sent.back().formField("settingValues").value_or("");
  }

  testing::FixtureServer server;
  std::shared_ptr<UserDefaults> defaults = UserDefaults::standardUserDefaults();
  std::shared_ptr<MessageSwitchManager> switches = MessageSwitchManager::sharedManager();
};

TEST_F(SwitchesTest, AFreshInstallRegistersEverySwitchOnButTheNeverPushedOnes) {
  // Read by position: Sound 0, Amsg 0, Qmsg 1, Sysmsg 1, GoodAnswermsg 0, CommendMsg 1, AtMsg 0,
  // AdoptMsg 1, MainSwitch 1, PhotoMsg 1.
  EXPECT_EQ(registeredValues(), "0,0,1,1,0,1,0,1,1,1");
  // Loading saved nothing.
  EXPECT_FALSE(switches->saving());
  EXPECT_FALSE(defaults->hasObjectForKey("question_perference"));
}

TEST_F(SwitchesTest, TheStoredSwitchesAreRegistered) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, bool>> stored;
    const char* values;
  };
  // Sound value traced: with sound on it is 0 whatever vibration is; sound off with vibration on
  // gives 1; both off gives 2. Question and camera off turn the third and tenth values to 0.
  // Storing best and ask-help on leaves the fresh-install line unchanged.
  const Row rows[] = {
      {"sound off, vibration on", {{"SoundSwitchStateKey", false}}, "1,0,1,1,0,1,0,1,1,1"},
      {"both off", {{"SoundSwitchStateKey", false}, {"VibrateSwitchStateKey", false}}, "2,0,1,1,0,1,0,1,1,1"},
      {"sound on, vibration off", {{"VibrateSwitchStateKey", false}}, "0,0,1,1,0,1,0,1,1,1"},
      {"replies and photo search off", {{"question_perference", false}, {"camera_perference", false}},
       "0,0,0,1,0,1,0,1,1,0"},
      {"stored best and ask-help on", {{"best_perference", true}, {"askHelp_perference", true}},
       "0,0,1,1,0,1,0,1,1,1"},
      {"community off is never sent", {{"community_perference", false}}, "0,0,1,1,0,1,0,1,1,1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    forgetSwitches();
    // Writing the values and then reloading makes the manager read them as if they were stored by
    // an earlier run.
    for (const auto& [key, on] : row.stored) defaults->setBool(on, key);
    switches->reloadForTesting();
    EXPECT_EQ(registeredValues(), row.values);
  }
}

TEST_F(SwitchesTest, AskHelpSetOnReadsOffAndIsSavedOff) {
  auto clock = installManualClock();
  // Asking for ask-help on still reads off, and the save after kSaveDelay writes false for it.
  switches->setAskHelpNotify(true);
  EXPECT_FALSE(switches->askHelpNotify());
  RunLoop::main().advance(MessageSwitchManager::kSaveDelay);
  ASSERT_TRUE(defaults->hasObjectForKey("askHelp_perference"));
  EXPECT_FALSE(defaults->boolForKey("askHelp_perference"));
}

// Changes come at 0, 0.02, 0.05, 0.08 and 0.10 s. Nothing is written at 0.24 s and all is written
// at 0.25 s, so the single save is timed from the first change, not pushed back by later ones.
TEST_F(SwitchesTest, ChangesCloseTogetherMakeOneSaveOfAllElevenWithTheLatestValues) {
  auto clock = installManualClock();
  switches->setSystemNotify(false);
  RunLoop::main().advance(0.02);
  switches->setAdoptMeNotify(false);
  RunLoop::main().advance(0.03);
  switches->setSystemNotify(true);
  RunLoop::main().advance(0.03);
  switches->setSoundNotify(false);
  RunLoop::main().advance(0.02);
  switches->setCommunityNotify(false);
  EXPECT_TRUE(switches->saving());
  // 0.1 s after the first change: nothing written yet.
  RunLoop::main().advance(0.14);
  EXPECT_TRUE(switches->saving());
  for (const char* key : kSwitchKeys) EXPECT_FALSE(defaults->hasObjectForKey(key)) << key;
  // 0.25 s after the first change: every switch, as it is now.
  RunLoop::main().advance(0.01);
  EXPECT_FALSE(switches->saving());
  // The one save writes all eleven keys, untouched ones included with their fresh values, such as
  // camera on and best off.
  for (const char* key : kSwitchKeys) EXPECT_TRUE(defaults->hasObjectForKey(key)) << key;
  EXPECT_TRUE(defaults->boolForKey("system_perference"));
  EXPECT_FALSE(defaults->boolForKey("adopt_perference"));
  EXPECT_FALSE(defaults->boolForKey("SoundSwitchStateKey"));
  EXPECT_FALSE(defaults->boolForKey("community_perference"));
  EXPECT_TRUE(defaults->boolForKey("camera_perference"));
  EXPECT_FALSE(defaults->boolForKey("best_perference"));
  // A change after the save waits for a save of its own.
  switches->setCameraNotify(false);
  EXPECT_TRUE(switches->saving());
  RunLoop::main().advance(MessageSwitchManager::kSaveDelay);
  EXPECT_FALSE(defaults->boolForKey("camera_perference"));
}

// The reply is held back 0.3 s so that stopRegisterToken runs while the request is in flight.
// After the network settles and another 0.5 s, the callback must still not have run.
TEST_F(SwitchesTest, AStoppedRegistrationNeverAnswers) {
  Reply slow = Reply::json({{"result", {{"resultCode", {{"code", 0}}}}}});
  slow.delaySeconds = 0.3;
  server.route("POST", "/mobile/iostoken.json", slow);
  bool answered = false;
  auto service = MessageSettingService::getInstance();
  service->startRegisterToken("a1b2", [&](const std::shared_ptr<ServiceResultObject>&) { answered = true; });
  // Waiting until the server has recorded the request makes the stop land after sending and before
  // the answer.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requestsTo("/mobile/iostoken.json").empty(); }, 10));
  service->stopRegisterToken();
  EXPECT_TRUE(testing::settleNetwork());
  RunLoop::main().runFor(0.5);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace kelvo
