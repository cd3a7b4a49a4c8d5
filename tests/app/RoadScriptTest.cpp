// One road of tests/support/demo, run by the host as a person would run it
// (`kelvo --script`), against the demo replies on a fresh sandbox: the road
// named by KELVO_ROAD_SCRIPT (ctest runs one process per road, see
// tests/app/CMakeLists.txt). The road passes when every step ran, its
// "#expect" lines hold (RoadScript.h), it does not end on an alert or a
// toast telling of a failure, the demo had a reply for every
// request, nothing left the machine, no screen on the way showed a network
// error or a raw reply, and every screen it dumps, and its last, look
// finished (ScreenLook.h), with texts in the colours the design gives them
// (DesignColours.h) accepted. Along the roads of kOneBarRoads every screen
// it looks at wears the client's title-bar green.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FreePort.h"
#include "DemoService.h"
#include "HostDemo.h"
#include "HostOffline.h"
#include "HostOptions.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "DesignColours.h"
#include "RoadScript.h"
#include "ScreenContrast.h"
#include "ScreenLook.h"
#include "ServedHosts.h"
#include "platform/device/AddressBookStore.h"
#include "platform/device/CLLocationManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/WBHttpRequest.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/CARenderer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/main/QKControllerManager.h"
#include "support/FixtureServer.h"
#include "support/RecordedRequest.h"
#include "support/TestSandbox.h"
#include "support/WaitNote.h"

extern char** environ;

namespace kelvo::host {
namespace {

using testing::brokenRoadTexts;
using testing::RoadExpectations;

std::string lines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += "\n  " + item;
  return text;
}

std::string fromCheckout(const std::string& path) {
  return path.empty() || path.front() == '/' ? path : std::string(KELVO_SOURCE_DIR) + "/" + path;
}

// The text of each visible web page, as a person reads it.
std::string pageTexts() {
  std::string text;
  for (const auto& page : UIScreenProbe::findViews<UIWebView>()) {
    text += page->stringByEvaluatingJavaScriptFromString("document.body ? document.body.innerText : ''") + "\n";
  }
  return text;
}

// Roads seen in screenshots with bars of two colours (blue web screens
// between green ones, a bar missing), which since wear one green from their
// first screen to their last.
const std::set<std::string> kOneBarRoads = {"weibo-binding.script", "daily-practice.script",
                                            "invitation-code.script"};

// A title bar lies within the top of the screen (under a strip the screen
// may show above it, such as the user home's bind-phone tip) and is at least
// as high as the bar under the status strip.
constexpr CGFloat kTitleBarZone = 160;
constexpr CGFloat kTitleBarHeight = 44;

CGPixel pixelOf(const UIColor& colour) {
  double r = 0, g = 0, b = 0, a = 0;
  colour.getRed(&r, &g, &b, &a);
  auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
  return {byte(r), byte(g), byte(b), 255};
}

bool near(CGPixel a, CGPixel b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// Whether the screens' window (an alert's window in front is not the bar)
// shows a band of `colour` across its width, kTitleBarHeight high or more,
// within the top kTitleBarZone: rows mostly of that colour, titles and
// buttons being the lesser part. When not, `seen` is the colour most of the
// top kTitleBarHeight points show.
bool showsTitleBarOf(CGPixel colour, CGPixel& seen) {
  auto navigation = QKControllerManager::sharedManager()->mainNavigationController();
  auto window = navigation ? navigation->view()->window() : nullptr;
  if (!window) return false;
  const CGFloat scale = UIScreen::mainScreen()->scale();
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(UIScreen::mainScreen()->bounds().size.width, kTitleBarZone),
                                         true, scale);
  if (auto context = UIGraphicsGetCurrentContext()) CARenderer::renderLayerInSuperlayer(*window->layer(), context);
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  const CGImageRef pixels = image ? image->CGImage() : nullptr;
  if (!pixels) return false;
  std::size_t run = 0, longest = 0;
  std::map<std::uint32_t, std::size_t> counts;
  for (std::size_t y = 0; y < pixels->height(); ++y) {
    std::size_t matching = 0;
    for (std::size_t x = 0; x < pixels->width(); ++x) {
      const CGPixel p = pixels->pixelAt(x, y);
      if (near(p, colour)) ++matching;
      if (y < kTitleBarHeight * scale) ++counts[(std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b];
    }
    run = 2 * matching >= pixels->width() ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  seen = {static_cast<std::uint8_t>(most->first >> 16), static_cast<std::uint8_t>(most->first >> 8),
          static_cast<std::uint8_t>(most->first), 255};
  return static_cast<CGFloat>(longest) >= kTitleBarHeight * scale;
}

// The mean red, green and blue of `pixels` within the rectangle at x, y of
// side w by h (pixels).
std::array<double, 3> meanColour(const CGImageRef& pixels, std::size_t x0, std::size_t y0, std::size_t w,
                                 std::size_t h) {
  std::array<double, 3> sum{};
  for (std::size_t y = y0; y < y0 + h; ++y) {
    for (std::size_t x = x0; x < x0 + w; ++x) {
      const CGPixel p = pixels->pixelAt(x, y);
      sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
    }
  }
  for (auto& channel : sum) channel /= static_cast<double>(std::max<std::size_t>(w * h, 1));
  return sum;
}

// Why the uploaded picture `data` does not show what the picture file
// `file` shows; nothing when it does. A square upload of a picture that is
// not square is its centred square, as the editor crops it. Compared by the
// mean colour, which survives the upload's scaling and JPEG encoding and
// tells the album's pictures apart.
std::optional<std::string> uploadMismatch(const std::string& data, const std::string& file) {
  auto uploaded = UIImage::imageWithData(Bytes(data.begin(), data.end()));
  if (!uploaded || !uploaded->CGImage()) return "the upload is no picture (" + std::to_string(data.size()) + " bytes)";
  auto expected = UIImage::imageWithContentsOfFile(file);
  if (!expected || !expected->CGImage()) return "cannot read " + file;
  const CGImageRef up = uploaded->CGImage(), want = expected->CGImage();
  std::size_t x = 0, y = 0, w = want->width(), h = want->height();
  if (up->width() == up->height() && w != h) {
    const std::size_t side = std::min(w, h);
    x = (w - side) / 2, y = (h - side) / 2, w = h = side;
  }
  const auto got = meanColour(up, 0, 0, up->width(), up->height());
  const auto wanted = meanColour(want, x, y, w, h);
  constexpr double kTolerance = 12;
  for (std::size_t c = 0; c < 3; ++c) {
    if (std::abs(got[c] - wanted[c]) > kTolerance) {
      auto rgb = [](const std::array<double, 3>& v) {
        return std::to_string(std::lround(v[0])) + "," + std::to_string(std::lround(v[1])) + "," +
               std::to_string(std::lround(v[2]));
      };
      return "a picture of mean colour " + rgb(got) + " where " + file + " has " + rgb(wanted);
    }
  }
  return std::nullopt;
}

class RoadScript : public ::testing::Test {
 protected:
  void TearDown() override {
    setStepWaitSeconds(kDefaultStepWaitSeconds);
    // The screens leave while the process-wide services they tell on
    // leaving are still there.
    if (auto navigation = QKControllerManager::sharedManager()->mainNavigationController()) {
      navigation->popToRootViewControllerAnimated(false);
      RunLoop::main().runUntil(settled, 5);
    }
    WBHttpRequest::setOpenAPIBaseURL(std::nullopt);
  }

  // Runs `script` in the host program, on this test's sandbox, as a launch
  // before the road's; its output goes to the sandbox.
  void launchBefore(const std::string& script, const std::vector<std::string>& flags, int port) {
    const std::string output = testing::sandboxRoot() + "/before-" + script + ".out";
    std::vector<std::string> args = {KELVO_HOST_EXECUTABLE, "--sandbox", Sandbox::root(), "--demo-port",
                                     std::to_string(port), "--script",
                                     std::string(KELVO_DEMO_FOLDER) + "/" + script};
    // The phone's files are named from the checkout root, as in #args.
    for (std::size_t i = 0; i < flags.size(); ++i) {
      const bool file = i > 0 && (flags[i - 1] == "--photo" || flags[i - 1] == "--contacts" ||
                                  flags[i - 1] == "--speech" || flags[i - 1] == "--voice");
      args.push_back(file ? fromCheckout(flags[i]) : flags[i]);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    testing::noteWait("the launch before the road, running " + script);
    const int spawned = ::posix_spawn(&pid, KELVO_HOST_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << KELVO_HOST_EXECUTABLE;
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto printed = Files::readText(output);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the launch before the road, running " << script << ", failed:\n"
        << (printed.ok() ? *printed : std::string());
  }

  // The host flags of the road, applied as the host applies them; flags a
  // road has no use for are refused.
  void useFlags(const std::vector<std::string>& flags) {
    auto parsed = parseHostOptions(flags);
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    options_ = *parsed;
    ASSERT_FALSE(options_.sandbox || options_.siteURL || options_.uploadURL || options_.statsURL ||
                 options_.screenshot || options_.screenshots || options_.script || options_.demoPort)
        << "#args takes only what the phone holds (photo, contacts, speech, voice, location) and "
           "--logged-out, --native-daily";
    std::vector<std::string> photos;
    for (const auto& photo : options_.photos) photos.push_back(fromCheckout(photo));
    usePhotos(photos);
    if (options_.contacts) {
      auto loaded = AddressBookStore::sharedStore()->loadPeopleFromVCardFile(fromCheckout(*options_.contacts));
      ASSERT_TRUE(loaded.ok()) << loaded.error().description;
    }
    if (options_.speech) IFlySpeechRecognizer::setMicrophoneFile(fromCheckout(*options_.speech));
    if (options_.voice) useVoice(fromCheckout(*options_.voice));
    if (options_.location) LocationSetting::shared().setFix({options_.location->first, options_.location->second});
  }

  // After the launch and each step: the screen is checked for what no road
  // may show, its look taken when the step was a dump or the last, and the
  // watchdog told which step comes next.
  void look(const std::string& step, const std::vector<ScriptStep>& steps) {
    int line = 0;
    if (step.rfind("step-", 0) == 0) line = std::atoi(step.c_str() + 5);
    const ScriptStep* next = nullptr;
    bool dumped = false;
    for (const auto& s : steps) {
      if (s.line == line) dumped = s.command == "dump";
      if (s.line > line && !next) next = &s;
    }
    const std::string where = line ? "after line " + std::to_string(line) : "after the launch";
    const std::string screenName = testing::visibleScreenName();
    lastDump_ = visibleScreen();
    lastScreen_ = lastDump_ + pageTexts();
    for (auto& broken : brokenRoadTexts(lastScreen_)) broken_.push_back(where + ", " + screenName + ": " + broken);
    if ((dumped || (line && !next)) && looked_.insert(lastScreen_).second) {
      for (auto& fault : testing::screenLookFaults(screenName)) lookFaults_.emplace(fault, where);
      const CGPixel green = pixelOf(ColorStyle::readableGreenColor());
      if (CGPixel top; kOneBarRoads.count(road_) && !showsTitleBarOf(green, top)) {
        barFaults_.push_back(where + ", " + screenName + ": no bar of the green " + testing::hexColour(green) +
                             " at the top, which is mostly " + testing::hexColour(top));
      }
    }
    testing::noteWait(road_ + ", " +
                      (next ? "line " + std::to_string(next->line) + ": " + next->command + " " + next->argument
                            : std::string("its end")) +
                      " (on " + screenName + ")");
  }

  std::string road_;
  HostOptions options_;
  std::string lastDump_;
  std::string lastScreen_;
  std::set<std::string> looked_;
  std::vector<std::string> broken_;
  std::map<std::string, std::string> lookFaults_;  // fault, where first seen
  std::vector<std::string> barFaults_;
};

TEST_F(RoadScript, ShowsWhatItsLinesExpectAndNothingBroken) {
  const char* named = std::getenv("KELVO_ROAD_SCRIPT");
  if (!named || !*named) GTEST_SKIP() << "KELVO_ROAD_SCRIPT names no road (ctest names one per test)";
  road_ = named;
  const std::string path = std::string(KELVO_DEMO_FOLDER) + "/" + road_;
  auto text = Files::readText(path);
  ASSERT_TRUE(text.ok()) << path << ": " << text.error().description;
  auto expected = testing::readRoadExpectations(*text);
  ASSERT_TRUE(expected.ok()) << road_ << ", " << expected.error().description;
  auto steps = parseScript(*text);
  ASSERT_TRUE(steps.ok()) << road_ << ", " << steps.error().description;
  ASSERT_NO_FATAL_FAILURE(useFlags(expected->args));
  // Each launch on the sandbox serves the demo on a port of its own, as
  // runs with another --demo-port do: what a launch stores of the demo's
  // addresses (the advert's picture) holds for the next through the demo's
  // name.
  for (const auto& before : expected->before) {
    ASSERT_NO_FATAL_FAILURE(launchBefore(before, expected->args, freePort()));
  }

  // The process as the host sets it up (main.cpp): behind the loopback
  // proxy, the demo server playing every host and the Weibo open
  // interface, the three social clients installed.
  OfflineGuard offline;
  ASSERT_TRUE(offline.start().ok());
  std::mutex mutex;
  std::vector<std::string> unknown;
  // The pictures posted where the road expects an upload, as they came: the
  // server's records keep no large bodies.
  std::vector<std::pair<testing::RecordedRequest, std::string>> posted;
  // The service's store in the sandbox, as the host keeps it: what the
  // launches before the road changed is there for the road.
  auto started = startDemoServer(
      0, KELVO_DEMO_MANIFEST,
      [&](const testing::RecordedRequest& request) {
        std::lock_guard lock(mutex);
        unknown.push_back(request.method + " " + request.path);
      },
      demo::DemoService::storePathIn(Sandbox::root()));
  ASSERT_TRUE(started.ok()) << started.error().description;
  auto server = std::move(*started);
  offline.forward(kDemoHostName, server->port());
  server->observe([&](const testing::RecordedRequest& request) {
    for (const auto& upload : expected->uploads) {
      if (request.path != upload.request.path || request.method != upload.request.method) continue;
      const auto* part = request.part("file");
      std::lock_guard lock(mutex);
      posted.emplace_back(request.kept(), part ? part->data : std::string());
      return;
    }
  });
  if (options_.nativeDaily) {
    ASSERT_TRUE(serveNativeDailyPages(*server, KELVO_DEMO_MANIFEST).ok());
  }
  if (options_.newVersion) announceNewerVersion(*server);
  std::optional<ServedHosts> hosts(server->baseUrl());
  WBHttpRequest::setOpenAPIBaseURL(server->baseUrl());
  WXApi::setWXAppInstalled(true);
  QQApiInterface::setQQInstalled(true);
  WeiboSDK::setWeiboAppInstalled(true);
  if (!options_.loggedOut) storeLoginRecordIfNone({kDemoAccount, kDemoPassword});

  std::ostringstream out, err;
  // Roads wait as a person's run does (kDefaultStepWaitSeconds): a road
  // that passes here passes when a person runs it on a busy machine.
  setStepWaitSeconds(kDefaultStepWaitSeconds);
  const int code = runApplication(out, err, *steps, [&](const std::string& step) { look(step, *steps); }, path,
                                  options_.loggedOut);
  testing::noteWait(road_ + ": done");
  hosts.reset();

  // The demo's gaps: what a known gap allows, and requires while it is one.
  std::vector<std::string> gaps;
  {
    std::lock_guard lock(mutex);
    for (const auto& request : unknown) gaps.push_back("the demo has no reply for " + request);
  }
  for (const auto& host : offline.refusedHosts()) gaps.push_back("asked for a host off this machine: " + host);
  gaps.insert(gaps.end(), broken_.begin(), broken_.end());
  if (expected->knownGap) {
    EXPECT_FALSE(gaps.empty()) << road_ << " meets the demo's replies now: drop its line #known-gap "
                               << *expected->knownGap;
    if (!gaps.empty()) std::cout << road_ << ": known gap (" << *expected->knownGap << "):" << lines(gaps) << "\n";
  } else {
    EXPECT_TRUE(gaps.empty()) << road_ << ":" << lines(gaps);
  }

  EXPECT_EQ(code, 0) << road_ << ": " << err.str();
  for (const auto& request : expected->requests) {
    bool seen = false;
    for (const auto& received : server->requestsTo(request.path)) seen |= received.method == request.method;
    EXPECT_TRUE(seen) << road_ << ": the demo received no " << request.method << " " << request.path;
  }
  for (const auto& upload : expected->uploads) {
    std::vector<std::string> mismatches;
    bool shown = false;
    std::lock_guard lock(mutex);
    for (const auto& [received, picture] : posted) {
      if (received.path != upload.request.path || received.method != upload.request.method) continue;
      const auto mismatch = received.part("file") ? uploadMismatch(picture, fromCheckout(upload.picture))
                                                  : std::optional<std::string>("no part \"file\"");
      if (!mismatch) shown = true;
      else mismatches.push_back(*mismatch);
    }
    EXPECT_TRUE(shown) << road_ << ": the demo received no " << upload.request.method << " "
                       << upload.request.path << " of " << upload.picture << ":" << lines(mismatches);
  }
  if (HasFailure()) {
    std::vector<std::string> received;
    for (const auto& request : server->requests()) received.push_back(request.method + " " + request.path);
    std::cout << road_ << ", the requests the demo received:" << lines(received) << "\n";
  }
  EXPECT_TRUE(testing::failureNotices(lastDump_).empty())
      << road_ << ": the road ends on a failure:" << lines(testing::failureNotices(lastDump_));
  for (const auto& text : expected->shows) {
    EXPECT_NE(lastScreen_.find(text), std::string::npos) << road_ << ": the last screen does not show \"" << text << "\"";
  }
  for (const auto& text : expected->hides) {
    EXPECT_EQ(lastScreen_.find(text), std::string::npos) << road_ << ": the last screen shows \"" << text << "\"";
  }
  if (expected->pasteboard) {
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), *expected->pasteboard)
        << road_ << ": the pasteboard does not hold what the road copied";
  }
  for (const auto& text : expected->prints) {
    EXPECT_NE(out.str().find(text), std::string::npos) << road_ << ": the host did not print \"" << text << "\"";
  }

  std::vector<std::string> faults;
  for (const auto& [fault, where] : lookFaults_) {
    if (!testing::isDesignColour(fault)) faults.push_back(fault + " (" + where + ")");
  }
  for (const auto& picture : UIImage::missingImages()) {
    faults.push_back("picture " + picture.name + " missing (asked on " +
                     (picture.screen.empty() ? "launch" : picture.screen) + ")");
  }
  EXPECT_TRUE(faults.empty()) << road_ << ": screens that do not look finished:" << lines(faults);
  EXPECT_TRUE(barFaults_.empty()) << road_ << ": title bars of another colour:" << lines(barFaults_);
  if (HasFailure()) std::cout << road_ << ", the last screen:\n" << lastScreen_;
}

}  // namespace
}  // namespace kelvo::host
