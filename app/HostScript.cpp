#include "HostScript.h"

#include <sstream>

#include "foundation/http/AFHttpRequestClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/media/CMMotionManager.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextField.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/main/QKControllerManager.h"

namespace kelvo::host {
namespace {

constexpr double kSettleSeconds = 10;
// Long enough for a screen's push or pop animation to end.
constexpr double kAnimationSeconds = 0.5;

struct ScriptCommand {
  const char* name;
  bool needsArgument;
};

constexpr ScriptCommand kCommands[] = {
    {"tap", true},          {"tap-label", true},  {"type", true}, {"back", false}, {"wait", true},
    {"background", false}, {"foreground", false}, {"push", true}, {"url", true},   {"dump", false},
    {"turn", true},         {"tap-image", true},
};

// How the phone is held, as the motion sensors would see it.
struct HeldPhone {
  const char* name;
  CMAcceleration gravity;
};
constexpr HeldPhone kHeldPhones[] = {
    {"portrait", {0, -1, 0}},       {"upside-down", {0, 1, 0}}, {"landscape-left", {-1, 0, 0}},
    {"landscape-right", {1, 0, 0}}, {"flat", {0, 0, -1}},
};

Error stepError(const ScriptStep& step, const std::string& why) {
  return makeError(kScriptErrorDomain, 2, "line " + std::to_string(step.line) + ": " + why);
}

bool transitioning() {
  auto navigation = QKControllerManager::sharedManager()->mainNavigationController();
  return navigation && navigation->isTransitioning();
}

// A text spanning lines is written with "\n" in a script's one line.
std::string withLineBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool requestsInFlight() { return !AFHttpRequestClient::defaultClient()->manager()->operations().empty(); }

}  // namespace

bool settled() { return !requestsInFlight() && !transitioning(); }

Result<std::vector<ScriptStep>> parseScript(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    const std::string line = Text::trimWhitespaceAndNewlines(raw);
    if (line.empty() || line.front() == '#') continue;
    const auto space = line.find(' ');
    ScriptStep step{number, line.substr(0, space),
                    space == std::string::npos ? "" : Text::trimWhitespaceAndNewlines(line.substr(space + 1))};
    const ScriptCommand* command = nullptr;
    for (const auto& known : kCommands) {
      if (step.command == known.name) command = &known;
    }
    if (!command) return makeError(kScriptErrorDomain, 1, "line " + std::to_string(number) + ": unknown command \"" +
                                                           step.command + "\"");
    if (command->needsArgument && step.argument.empty()) {
      return makeError(kScriptErrorDomain, 1, "line " + std::to_string(number) + ": " + step.command + " needs an argument");
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

void settle(double timeoutSeconds) {
  auto& loop = RunLoop::main();
  loop.runFor(kAnimationSeconds / 10);
  loop.runUntil(settled, timeoutSeconds);
  loop.drain();
}

std::string visibleScreen() { return UIScreenProbe::dump(true); }

Result<void> runScriptStep(const ScriptStep& step, std::ostream& out) {
  auto application = UIApplication::sharedApplication();
  auto& loop = RunLoop::main();
  if (step.command == "tap") {
    if (!UIScreenProbe::tapViewWithText(withLineBreaks(step.argument))) {
      return stepError(step, "nothing shows \"" + step.argument + "\"");
    }
    loop.runFor(kAnimationSeconds);
  } else if (step.command == "tap-image") {
    if (!UIScreenProbe::tapViewWithImage(step.argument)) {
      return stepError(step, "no button or picture shows the image \"" + step.argument + "\"");
    }
    loop.runFor(kAnimationSeconds);
  } else if (step.command == "tap-label") {
    if (!UIScreenProbe::tapViewWithAccessibilityLabel(step.argument)) {
      return stepError(step, "nothing is labelled \"" + step.argument + "\"");
    }
    loop.runFor(kAnimationSeconds);
  } else if (step.command == "type") {
    auto fields = UIScreenProbe::findViews<UITextField>();
    if (fields.empty()) return stepError(step, "no text field shows");
    fields.front()->becomeFirstResponder();
    fields.front()->insertText(step.argument);
  } else if (step.command == "back") {
    auto navigation = QKControllerManager::sharedManager()->mainNavigationController();
    if (!navigation || navigation->viewControllers().size() < 2) return stepError(step, "there is no screen to go back to");
    navigation->popViewControllerAnimated(true);
    loop.runFor(kAnimationSeconds);
  } else if (step.command == "wait") {
    const double seconds = ValueConversion::doubleFromText(step.argument);
    if (!(seconds >= 0)) return stepError(step, "wait needs a number of seconds");
    loop.runFor(seconds);
  } else if (step.command == "background") {
    application->simulateEnterBackground();
  } else if (step.command == "foreground") {
    application->simulateBecomeActive();
  } else if (step.command == "push") {
    const auto parsed = JsonText::parse(step.argument);
    if (!parsed.ok() || !parsed->is_object()) return stepError(step, "push needs a JSON object");
    const Value& payload = *parsed;
    if (application->applicationState() == UIApplicationState::Active) {
      application->simulateRemoteNotification(payload);
    } else {
      application->simulateOpenRemoteNotification(payload);
    }
  } else if (step.command == "url") {
    application->simulateOpenURL(step.argument, "", Value());
  } else if (step.command == "dump") {
    out << visibleScreen();
  } else if (step.command == "turn") {
    const HeldPhone* held = nullptr;
    for (const auto& known : kHeldPhones) {
      if (step.argument == known.name) held = &known;
    }
    if (!held) return stepError(step, "turn needs portrait, upside-down, landscape-left, landscape-right or flat");
    CMMotionManager::setRecordedSamples({CMDeviceMotion{held->gravity, {}}});
    // A sample or two, for whoever listens to reach the new orientation.
    loop.runFor(kAnimationSeconds + 0.2);
  }
  settle(kSettleSeconds);
  return {};
}

}  // namespace kelvo::host
