// The share panel by taps: targets share fresh payloads and leave it open,
// only a tap outside the button panel closes it; and the handler's default
// payload, the app invitation.
#include "settings/screen/share/SoftwareShareViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"
#include "settings/screen/share/SoftwareShareHandler.h"
#include "social/UserShareObject.h"
#include "support/SettleEventStore.h"

namespace kelvo {
namespace {

// The payloads the hub was handed, from its call record.
std::vector<Value> sharedPayloads() {
  std::vector<Value> payloads;
  const std::string prefix = "ShareCenter shareWithShareObject ";
  for (const auto& call : SdkCallLog::calls()) {
    if (call.rfind(prefix, 0) == 0) payloads.push_back(Value::parse(call.substr(prefix.size())));
  }
  return payloads;
}

class SharePanel : public ::testing::Test {
 protected:
  SharePanel() {
    ServerConfig::shared()->setSiteURL("http://127.0.0.1:9");
    SoftwareShareViewController::registerClass();
    SdkCallLog::clear();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
  ~SharePanel() override {
    if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
    window->setHidden(true);
    SocialShareStandIn::reset();
    SdkCallLog::clear();
    ServerConfig::shared()->setSiteURL(std::nullopt);
    // The share events reach their store before the process can end: a
    // save still running then would outlive the settings it writes.
    testing::settleEventStore();
  }

  std::shared_ptr<SoftwareShareViewController> present(SoftwareShareDataBlock block) {
    auto panel = std::make_shared<SoftwareShareViewController>();
    panel->setDataBlock(std::move(block));
    root->presentViewController(panel, false);
    RunLoop::main().drain();
    return panel;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
};

TEST_F(SharePanel, TargetsShareFreshPayloadsAndOnlyATapOutsideThePanelCloses) {
  int asked = 0;
  auto panel = present([&](std::int32_t type) {
    ++asked;
    auto payload = std::make_shared<UserShareObject>(5, 1, type, "k" + std::to_string(asked));
    payload->shareText = "text";
    return payload;
  });
  ASSERT_EQ(root->presentedViewController(), panel);
  ASSERT_NE(panel->imageViewBackground()->image(), nullptr);
  std::vector<std::int64_t> tags;
  for (const auto& button : panel->targetButtons()) tags.push_back(button->tag());
  EXPECT_EQ(tags, (std::vector<std::int64_t>{3, 1, 0, 4, 6}));

  // Two targets one after the other: two shares, each with its own payload.
  UIEventSimulator::tapView(panel->targetButtons()[2]);
  UIEventSimulator::tapView(panel->targetButtons()[4]);
  const auto payloads = sharedPayloads();
  ASSERT_EQ(payloads.size(), 2u);
  EXPECT_EQ(payloads[0]["type"], 0);
  EXPECT_EQ(payloads[0]["key"], "k1");
  EXPECT_EQ(payloads[1]["type"], 6);
  EXPECT_EQ(payloads[1]["key"], "k2");
  EXPECT_EQ(root->presentedViewController(), panel);

  // Inside the button panel but on no button: stays.
  const CGRect frame = panel->shareBackground()->frame();
  UIEventSimulator::tapAtPoint(panel->view(), CGPointMake(frame.origin.x + 4, frame.origin.y + 4));
  RunLoop::main().drain();
  EXPECT_EQ(root->presentedViewController(), panel);
  // Above it: closes at once.
  UIEventSimulator::tapAtPoint(panel->view(), CGPointMake(20, 20));
  RunLoop::main().drain();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(sharedPayloads().size(), 2u);
}

TEST_F(SharePanel, TheDefaultPayloadInvitesToTheApp) {
  SoftwareShareHandler handler;
  handler.shareContentWithType(4);
  handler.shareContentWithType(3);
  const auto payloads = sharedPayloads();
  ASSERT_EQ(payloads.size(), 2u);
  const std::string link = "http://127.0.0.1:9/apps/qk/fenxiang?s=0_4_0&k=kelvo";
  EXPECT_EQ(payloads[0]["text"], std::string(UserShareObject::kAppShareText) + link);
  // WeChat moments show the title alone: it is the text.
  EXPECT_EQ(payloads[0]["title"], payloads[0]["text"]);
  EXPECT_EQ(payloads[0]["url"], "http://127.0.0.1:9/appdownload/app_weixin_share?s=0_4_0&k=kelvo");
  EXPECT_EQ(payloads[1]["title"], "Kelvo作业");
  EXPECT_EQ(payloads[1]["id"], "0_3_0");
  EXPECT_FALSE(UserShareObject::appSharePayload(0, 3).imageData.empty());
}

}  // namespace
}  // namespace kelvo
