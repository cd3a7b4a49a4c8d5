#include "HostStartup.h"

#include "HostClock.h"
#include "HostHandOffs.h"

#include <csignal>
#include <memory>

#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "analytics/upload/UMSResultObject.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/AVCaptureStillImageOutput.h"
#include "platform/uikit/UIImagePickerController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/WebEngineLoader.h"
#include "shell/app/AppDelegate.h"
#include "shell/app/ApplicationRegistration.h"
#include "shell/app/LaunchWarmUp.h"

namespace kelvo::host {
namespace {

constexpr double kStartupSeconds = 30;

bool webEnginePrewarm = false;

const char* const kSections[] = {
    KXSwitchConfig,       KXMasterInfoConfig, KXFullScreenAdsConfig,      KXActivityConfig,
    KXBannerConfig,       KXWeiboConfig,      KXStoreBannerConfig,        KXNumericalConfig,
    KXRewardPibbetsStyleConfig, KXShopScrollMsgConfig, KXMsgAdoptPibbetRangeConfig, KXBlurVerifyConfig,
};

bool hasLoginRecord() {
  return !UserDefaults::standardUserDefaults()->stringForKey(UserDefaultKeys::kLoginUserID).value_or("").empty();
}

std::string storedAccount() {
  return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultKeys::kLoginUserID).value_or("");
}

// Whether the stored account logged out: its record stays, and the launch
// logs nobody in until a person does.
bool loggedOutOf() { return hasLoginRecord() && !UserDefaultHandler::getNeedRelogin(); }

// What the launch's login step did, told as it ends.
std::string loginStepNote() {
  if (UserCenter::myUserCenter()->isLoggedIn()) return " (session restored, no login request)";
  if (loggedOutOf()) return " (" + storedAccount() + " logged out here: no login)";
  if (hasLoginRecord()) {
    return " (logging in as " +
           UserDefaults::standardUserDefaults()->stringForKey(UserDefaultKeys::kLoginUserID).value_or("") + ")";
  }
  return " (no stored login)";
}

// Why nobody is logged in.
std::string loginFailure() {
  if (!hasLoginRecord()) return "no stored login";
  const auto& result = UserCenter::myUserCenter()->lastLoginResult();
  if (!result && loggedOutOf()) {
    return "the account " + storedAccount() +
           " logged out in this sandbox, and after a logout the client logs in only when a person does";
  }
  if (!result) return "the login did not finish";
  switch (result->code) {
    case ServiceResultObject::kNetworkFailure:
    case ServiceResultObject::kNoNetwork:
      return "no reply from the server to the login";
    case ServiceResultObject::kMalformedReply:
    case ServiceResultObject::kOlderParserNoCode:
      return "the server's reply to the login could not be read";
    default:
      return "the server refused the login: code " + std::to_string(result->code) +
             (result->detail ? ", " + *result->detail : std::string());
  }
}

// What a step copied, on one line ("\\n" for a line break, as a script
// writes one).
void reportPasteboard(std::ostream& out) {
  auto board = UIPasteboard::generalPasteboard();
  if (const auto text = board->string()) {
    std::string line;
    for (const char c : *text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    out << "pasteboard: " << line << "\n";
  } else {
    out << (board->image() ? "pasteboard: a picture\n" : "pasteboard: nothing\n");
  }
}

void writeStatus(std::ostream& out) {
  auto center = UserCenter::myUserCenter();
  if (const auto& user = center->myUser()) {
    out << "logged in: " << user->username() << " (user " << user->userId << ", account " << user->talletId << ")\n";
  } else {
    out << "logged in: nobody (" << loginFailure() << ")\n";
  }
  auto settings = UnifyConfigManager::sharedManager();
  out << "settings:";
  int present = 0;
  for (const char* section : kSections) {
    if (settings->getConfigWithName(section)) {
      out << " " << section;
      ++present;
    }
  }
  out << (present ? "" : " none") << (settings->lastRefreshTime() ? "" : " (the bundled copy: the server's reply failed)")
      << "\n";
  if (!KXUMSAgent::getInstance()->canPostDaily()) out << "analytics: the launch upload has not finished\n";
  out << "server time difference: ";
  if (CommonUtil::hasServerTimeDelta()) {
    out << CommonUtil::getServerTimeDelta() << " s\n";
  } else {
    out << "unknown\n";
  }
}

}  // namespace

std::string missingPicturesLine() {
  const auto missing = UIImage::missingImages();
  if (missing.empty()) return {};
  std::string line = "missing pictures:";
  for (const auto& picture : missing) {
    line += " " + picture.name + " (" + (picture.screen.empty() ? "launch" : picture.screen) + ")";
  }
  return line + "\n";
}

bool storeLoginRecordIfNone(const DemoAccount& demo) {
  auto defaults = UserDefaults::standardUserDefaults();
  if (!defaults->stringForKey(UserDefaultKeys::kLoginUserID).value_or("").empty()) return false;
  defaults->setString(demo.account, UserDefaultKeys::kLoginUserID);
  defaults->setString(Digest::md5Hex(demo.password), UserDefaultKeys::kLoginUserPwKey);
  UserDefaultHandler::setNeedRelogin(true);
  defaults->synchronize();
  return true;
}

void setWebEnginePrewarm(bool on) { webEnginePrewarm = on; }

Bytes deviceTokenForSandbox() {
  // The push service's token for this phone: stable for a sandbox.
  const Bytes half = Digest::md5(Sandbox::root());
  Bytes token = half;
  token.insert(token.end(), half.rbegin(), half.rend());
  return token;
}

namespace {

int runSteps(std::ostream& out, std::ostream& err, const NextStep& next, const StepHandler& afterStep,
             const std::string& scriptFile, bool loggedOutIsFine, bool goOnAfterAFailure) {
  // The phone's time stands still while the host looks at its screen.
  useHostClock();
  // The launch's slow first uses go to another core while the
  // application registers its classes.
  startLaunchWarmUp();
  registerApplication();
  // The host's phone has notifications allowed: the push service answers.
  UIApplication::sharedApplication()->setPushServiceToken(deviceTokenForSandbox());
  int exitCode = 0;
  // What the application is handed refers to this call's streams and
  // handler; the delegate and a job not yet run outlive the call (the next
  // run in the process replaces the delegate), so they reach them only
  // while the call lasts.
  auto running = std::make_shared<bool>(true);
  bool started = false;
  KXUMSAgent::getInstance()->setLaunchUploadHandler(
      [&out, running](const std::string& series, const UMSResultObject& result) {
        if (!*running) return;
        out << "analytics: the " << series << " series "
            << (result.isSuccess() ? "was sent" : "failed (code " + std::to_string(result.code) + ")") << "\n"
            << std::flush;
      });
  // Runs on the first turn of the main run loop, after the launch.
  dispatchMainAsync([&, running] {
    if (!*running) return;
    started = true;
    // The analytics agent records an interrupt and goes on, as on the phone;
    // the host, a terminal program, ends on it.
    std::signal(SIGINT, SIG_DFL);
    settle(kStartupSeconds);
    if (afterStep) afterStep("started");
    writeStatus(out);
    if (!loggedOutIsFine && !UserCenter::myUserCenter()->isLoggedIn()) {
      // A sandbox logged out of by an earlier run keeps its record, and
      // the launch logs nobody in: say why the run counts as failed, not
      // just the code.
      err << "kelvo: nobody is logged in (" << loginFailure()
          << "). Give --logged-out to run without a login, or a fresh sandbox (--sandbox DIR) to run as the demo "
             "account.\n";
      exitCode = 1;
    }
    // Out at once: a person typing steps reads the first screen before
    // typing the first line.
    out << visibleScreen() << std::flush;
    // The launch has settled and its screen is drawn: the engine comes up in
    // the breaks of what follows, never while a request or the screen moves.
    if (webEnginePrewarm) WebEngineLoader::shared().startPrewarm([] { return !settled(); });
    // Said once, on the host's own output, as soon as it is known: the
    // client's log has it too, but a person reads what the host prints,
    // and every page of the run would otherwise show only a network error.
    bool engineFailureTold = false;
    const auto tellEngineFailure = [&] {
      if (engineFailureTold) return;
      if (const std::string cause = webEngineFailure(); !cause.empty()) {
        err << "kelvo: web pages cannot show: " << cause << "\n" << std::flush;
        engineFailureTold = true;
      }
    };
    std::size_t snapsOfNothing = AVCaptureStillImageOutput::snapsOfNothingCount();
    const auto fails = [&](const Error& error) {
      err << "kelvo: script " << (scriptFile.empty() ? "" : scriptFile + ", ") << error.description << "\n"
          << std::flush;
      exitCode = 1;
    };
    while (auto read = next()) {
      if (!*read) {
        fails(read->error());
        if (goOnAfterAFailure) continue;
        break;
      }
      const ScriptStep& step = **read;
      out << "> " << step.line << ": " << step.command << (step.argument.empty() ? "" : " " + step.argument) << "\n"
          << std::flush;
      const long copies = UIPasteboard::generalPasteboard()->changeCount();
      auto ran = runScriptStep(step, out);
      tellEngineFailure();
      if (!ran) {
        fails(ran.error());
        if (goOnAfterAFailure) continue;
        break;
      }
      reportHandOffs(out);
      if (UIPasteboard::generalPasteboard()->changeCount() != copies) reportPasteboard(out);
      if (const auto empty = AVCaptureStillImageOutput::snapsOfNothingCount(); empty > snapsOfNothing) {
        snapsOfNothing = empty;
        out << "camera: nothing was snapped: no picture is in front of the camera (give the host --photo FILE)\n";
      }
      // The screen is written before the step's handler runs (a screenshot
      // takes a while): both show the moment the step left, a toast's
      // second included.
      if (step.command != "dump") out << visibleScreen();
      out << std::flush;
      if (afterStep) afterStep("step-" + std::to_string(step.line));
    }
    tellEngineFailure();
    out << missingPicturesLine() << std::flush;
    UIApplication::sharedApplication()->simulateTerminate();
  });
  std::shared_ptr<AppDelegate> delegate;
  UIApplicationMain(0, nullptr, [&] {
    delegate = std::make_shared<AppDelegate>();
    delegate->setStepObserver([&out, &afterStep, running](const std::string& step) {
      if (!*running) return;
      out << "start-up: " << step << (step == "login" ? loginStepNote() : std::string()) << "\n" << std::flush;
      if (afterStep) afterStep(step);
    });
    return delegate;
  });
  *running = false;
  if (delegate) delegate->setStepObserver(nullptr);
  if (webEnginePrewarm) WebEngineLoader::shared().shutdown();
  // An application that has ended does not launch again in the same
  // process: nothing of the script ran.
  if (!started) {
    err << "kelvo: the application did not run (it ran already in this process)\n";
    return 1;
  }
  return exitCode;
}

}  // namespace

int runApplication(std::ostream& out, std::ostream& err, const std::vector<ScriptStep>& script,
                   const StepHandler& afterStep, const std::string& scriptFile, bool loggedOutIsFine) {
  std::size_t at = 0;
  const NextStep next = [&]() -> std::optional<Result<ScriptStep>> {
    if (at == script.size()) return std::nullopt;
    return Result<ScriptStep>(script[at++]);
  };
  return runSteps(out, err, next, afterStep, scriptFile, loggedOutIsFine, false);
}

int runApplicationStepByStep(std::ostream& out, std::ostream& err, const NextStep& next, const StepHandler& afterStep,
                             bool loggedOutIsFine) {
  return runSteps(out, err, next, afterStep, "", loggedOutIsFine, true);
}

void usePhoto(const std::string& path) { usePhotos({path}); }

void usePhotos(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    const std::string sample = Bundle::mainBundle()->pathForResource(kAlbumSampleFile, "png");
    UIImagePickerController::setImageFiles(sample.empty() ? std::vector<std::string>{} : std::vector{sample});
    return;
  }
  for (const auto& camera : AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo)) camera->setImageFile(paths.front());
  UIImagePickerController::setImageFiles(paths);
}

void useVoice(const std::string& path) { AVAudioSession::sharedInstance()->setMicrophoneFile(path); }

}  // namespace kelvo::host
