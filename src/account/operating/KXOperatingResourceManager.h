// Chooses the full-screen advert shown at launch and keeps the adverts on the
// phone: a local copy of the server's advert list and the advert pictures in
// Documents/"OperatingResource", so an advert shows only once its picture is
// present. The choice applies a date window, a limit on the app's entries per
// day and one show count shared by all adverts. A changed server list is
// stored and its pictures fetched on a background queue, for later launches.
// Shared through defaultManager until its refresh is done (destory). Main
// thread; the refresh's file work runs on global queues and hands its results
// back to the main queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace kelvo {

class FullScreenAd;
class FullScreenAdConfig;
class KXFileManager;
class UIImage;

class KXOperatingResourceManager : public std::enable_shared_from_this<KXOperatingResourceManager> {
 public:
  static constexpr const char* kFolderName = "OperatingResource";
  static constexpr const char* kListFileName = "fullscreen_ad_4i10.plist";
  // Seconds an advert shows when its own duration is missing or not positive.
  static constexpr double kDefaultDuration = 3;

  // Reads the full-screen advert section of the settings; null when missing.
  using AdConfigReader = std::function<std::shared_ptr<FullScreenAdConfig>()>;

  static std::shared_ptr<KXOperatingResourceManager> defaultManager();
  // Ends the shared manager's use whatever it is doing, as destory does for
  // its own; holders keep theirs.
  static void resetForTesting();
  ~KXOperatingResourceManager();
  KXOperatingResourceManager(const KXOperatingResourceManager&) = delete;
  KXOperatingResourceManager& operator=(const KXOperatingResourceManager&) = delete;

  // The launch check: chooses from the local list as stored, then refreshes
  // the local copy from the settings. True when an advert was chosen, which
  // counts as one show.
  bool hasFullScreenAd();
  // The chosen advert's picture, decoded when it was chosen (so it stays
  // available while a refresh replaces the files); null when none decoded.
  std::shared_ptr<UIImage> getFullScreenAdImage() const { return currentImage_; }
  // The picture file of `url` decoded; null when absent or undecodable.
  std::shared_ptr<UIImage> getFullScreenAdImageWithURL(const std::optional<std::string>& url) const;
  std::int64_t getFullScreenAdDestinationKey() const { return currentDestinationKey_; }
  double getFullScreenAdDuration() const { return currentDuration_; }
  const std::optional<std::string>& currentImageURL() const { return currentImageURL_; }

  // Compares the settings' adverts with the local list: an equal list
  // fetches its missing or broken pictures in the background, another list
  // replaces the local copy. No section: nothing changes. Either way it ends
  // with destory.
  void requestFullScreenAdConfig();
  // Ends this manager's use as the shared one: the next defaultManager makes
  // a new manager, while those who hold this one (the launch screen, the
  // refresh's background work) keep it until they let go.
  void destory();
  // Fetches the picture of `url` to its file; only bytes that decode as an
  // image replace the file. In the background when `async`.
  void downloadFullScreenAdImage(const std::string& url, bool async);
  // On a global queue: fetches the new list's pictures, stores the list,
  // deletes the pictures only the old list used; then, on the main queue,
  // makes it the local list and restarts the show count.
  void updateLocalFullScreenAdConfig(const Value& adverts);

  // The local list (stored adverts).
  const std::optional<Value>& fullScreenAdConfig() const { return fullScreenAdConfig_; }

  // An advert in its stored form; nullopt for one without a picture
  // address (it could never show).
  static std::optional<Value> getFullScreenAdDictionary(const FullScreenAd& advert);
  static std::string folderPath();
  static std::string listFilePath();
  // The folder, the MD5 hex of the address and ".png".
  static std::string imagePathForURL(const std::string& url);

  // Null restores the unified server settings.
  static void setAdConfigReaderForTesting(AdConfigReader reader);
  // True while a background refresh or download is under way.
  bool isBusyForTesting() const { return pendingWork_.load() > 0; }

 private:
  KXOperatingResourceManager();
  bool ensureFolder() const;
  void loadLocalList();
  bool chooseAdvert();

  std::shared_ptr<KXFileManager> fileManager_;
  std::optional<Value> fullScreenAdConfig_;
  std::optional<std::string> currentImageURL_;
  std::shared_ptr<UIImage> currentImage_;
  std::int64_t currentDestinationKey_ = 0;
  double currentDuration_ = kDefaultDuration;
  std::atomic<int> pendingWork_{0};
};

}  // namespace kelvo
