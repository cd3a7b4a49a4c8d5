#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "daily/screen/DailyScreensRegistration.h"
#include "messages/visitor/VisitorMessageManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINib.h"
#include "settings/screen/SettingsScreensRegistration.h"
#include "shell/ShellRegistration.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/main/QKControllerManager.h"
#include "support/SettleMainQueue.h"
#include "support/SettleNetwork.h"
#include "web/screen/WebScreensRegistration.h"

namespace kelvo::testing {
namespace {

// Empty subclasses of BaseViewController, each registered under a real tab screen's name so that
// the tab bar gets a plain screen.
class MainContainerStandIn : public BaseViewController {};
class HomePageStandIn : public BaseViewController {};
class FindingStandIn : public BaseViewController {};
class UserStandIn : public BaseViewController {};

// Builds one "tab" entry of the tab list with both images set to "none" and the same two colours.
// For example, tab(3, "FindingViewController", "发现") differs from its siblings only in pageID,
// controller and title.
Value tab(std::int64_t pageID, const char* controller, const char* title) {
  return {{"type", "tab"},           {"controller", controller},    {"pageID", pageID},
          {"title", title},          {"imageNormal", "none"},       {"imageHighlighted", "none"},
          {"colorNormal", 0x8A8F94}, {"colorHighlighted", 0x3CB371}};
}

}  // namespace

void useFixtureBundle(const std::map<std::string, Value>& lists, const std::map<std::string, CGSize>& pictures) {
  namespace fs = std::filesystem;
  // The copy goes under "bundle" in the temporary path, and overwrite_existing lets a later call
  // in the same process replace files an earlier copy left there.
  const fs::path copy = fs::path(Sandbox::tmpPath()) / "bundle";
  fs::copy(Sandbox::bundleRoot(), copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const auto& [name, list] : lists) {
    // Each list becomes <name>.plist at the top of the copy, replacing a bundled file of that
    // name. A failed ASSERT_ returns from this function, so later files are not written and the
    // bundle root is not switched.
    ASSERT_TRUE(PropertyList::writeFile((copy / (name + ".plist")).string(), list).ok());
  }
  for (const auto& [name, size] : pictures) {
    // Fractional sizes are truncated: a 2.7 x 3 size gives a 2 x 3 picture of 24 bytes (four per
    // pixel), every byte 180.
    const auto width = static_cast<std::size_t>(size.width);
    const auto height = static_cast<std::size_t>(size.height);
    Bytes rgba(width * height * 4, 180);
    const Bytes png =
        UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(width, height, std::move(rgba))));
    ASSERT_FALSE(png.empty());
    // The picture is written as <name>.png beside the lists.
    std::FILE* file = std::fopen((copy / (name + ".png")).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
  }
  // Only from here does the main bundle point at the copy; reads before this line still see the
  // built bundle.
  Sandbox::setBundleRoot(copy.string());
}

void registerTabStandIns() {
  // The stand-ins build their own plain views, not the real pages' files.
  // (An earlier test of the process may have registered the real ones.)
  UINib::unregisterBuilderForTesting("HomePageViewController");
  UINib::unregisterBuilderForTesting("UserViewController");
  ScreenTable::define<MainContainerStandIn, BaseViewController>("MainContainerViewController");
  ScreenTable::define<HomePageStandIn, BaseViewController>("HomePageViewController");
  ScreenTable::define<FindingStandIn, BaseViewController>("FindingViewController");
  ScreenTable::define<UserStandIn, BaseViewController>("UserViewController");
}

void registerScreensForTesting() {
  registerShell();
  registerDailyScreens();
  registerSettingsScreens();
  registerWebScreens();
  registerTabStandIns();
}

void endMainWindow() {
  // The tab screens ask for the message count, which polls while no one is
  // logged in.
  VisitorMessageManager::sharedManager()->stopPollingMessage();
  // The manager is reset after polling stops and before the waits, so the network and main queue
  // settle with the screens let go.
  QKControllerManager::resetForTesting();
  // A reply on its way may hold a screen (and its web view's load) alive.
  EXPECT_TRUE(settleNetwork());
  // On failure the message lists each still-pending main-queue item on its own indented line.
  if (!settleMainQueue()) {
    std::string waiting;
    for (const auto& item : pendingItemsForTesting()) waiting += "\n  " + item;
    ADD_FAILURE() << "the main queue did not settle; waiting:" << waiting;
  }
}

Value standardTabList() {
  return Value{
      tab(0, "MainContainerViewController", "问答"),
      tab(1, "NavStudyKnowViewController", "知识"),
      {{"type", "question"},
       {"controller", "HomePageViewController"},
       {"pageID", 2},
       {"imageNormal", "none"},
       {"imageHighlighted", "none"}},
      tab(3, "FindingViewController", "发现"),
      tab(4, "UserViewController", "我"),
  };
}

}  // namespace kelvo::testing
