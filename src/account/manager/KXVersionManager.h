// The new-version check: asks for the latest release, announces a newer one
// and shows the update dialog when the server, the user or a forced update
// asks for it, counting silent showings per reminder round in user defaults.
// Also answers the running build's number and version name. The dialog
// itself belongs to the screens above: their library hands it in through
// setUpdateAlertPresenter when it registers. Process-wide singleton
// (sharedManager); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelvo {

class AppVersion;
class ServiceResultObject;

// Posted with no object and no user info each time a check finds a newer release.
inline constexpr const char* ApplicationHasNewVersionNotification = "ApplicationHasNewVersionNotification";

class KXVersionManager : public std::enable_shared_from_this<KXVersionManager> {
 public:
  // Shows the update dialog for `version` (forced or not, its feature lines
  // and download page); the dialog calls updateAlertView when it closes.
  using UpdateAlertPresenter = std::function<void(const AppVersion& version)>;
  // Short toasts of a manual check.
  static constexpr const char* kCheckFailedToast = "获取最新版本失败";
  static constexpr const char* kUpToDateToast = "当前已经是最新版本";

  static std::shared_ptr<KXVersionManager> sharedManager();
  // Drops the shared manager (a check under way ends unheard); the next
  // sharedManager() makes a new one.
  static void resetForTesting();

  // Replaces the presenter; an empty function empties the slot. While it is
  // empty a dialog that would show counts as closed at once.
  static void setUpdateAlertPresenter(UpdateAlertPresenter presenter);

  // The bundle's "CFBundleVersion" read as an integer (its leading digits).
  std::int64_t getVersionCode() const;
  // The bundle's "CFBundleShortVersionString".
  std::string getVersionName() const;

  // Starts a check unless one is running (or its dialog is up). The manual
  // flag is taken first, so a call made while a check runs only changes how
  // that check ends.
  void checkVersion(bool manual);
  // The has-update flag; when it is NO, also starts a silent check.
  bool hasVersionUpdate();
  void setHasVersionUpdate(bool hasUpdate) { hasVersionUpdate_ = hasUpdate; }
  // Forgets every round's count of showings (a new build starts afresh).
  void clearVersionCheckingState();

  // Whether the silent showings of the release's round are still below its
  // allowance.
  bool verifyVersionCheckingTimes(const AppVersion& version) const;
  // Counts one more showing in the release's round.
  void updateVersionCheckingTimes(const AppVersion& version);
  // Decides from the release (null counts as build 0): up to date, or newer
  // with or without the dialog.
  void decodeAppVersion(const std::shared_ptr<AppVersion>& version);
  void didCheckAppVersionSuccess(const std::shared_ptr<AppVersion>& version);
  void didCheckAppVersionFail(const std::shared_ptr<ServiceResultObject>& result);

  // The dialog closed with button `index`; a new check may run.
  void updateAlertView(std::int64_t index);

  // A check is running or its dialog is on screen.
  bool isCheckingForTesting() const { return checking_; }

 private:
  KXVersionManager() = default;

  bool checking_ = false;
  bool manual_ = false;
  bool hasVersionUpdate_ = false;
};

}  // namespace kelvo
