#include "account/operating/KXOperatingResourceManager.h"

#include <mutex>
#include <set>
#include <utility>

#include "account/activity/OperatingFullScreenAdConfigKeys.h"
#include "account/config/FullScreenAd.h"
#include "account/config/FullScreenAdConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/manager/UserDefaultHandler.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/data/DataDigest.h"
#include "foundation/util/SharedSlot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Url.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

namespace Keys = OperatingFullScreenAdConfigKeys;

KXOperatingResourceManager::AdConfigReader& configReader() {
  static KXOperatingResourceManager::AdConfigReader reader;
  return reader;
}

std::shared_ptr<FullScreenAdConfig> settingsSection() {
  const auto& reader = configReader();
  if (reader) return reader();
  return UnifyConfigManager::sharedManager()->getConfigWithName<FullScreenAdConfig>(KXFullScreenAdsConfig);
}

const Value* field(const Value& advert, const char* key) {
  if (!advert.is_object()) return nullptr;
  const auto it = advert.find(key);
  return it == advert.end() ? nullptr : &*it;
}

std::optional<double> numberField(const Value& advert, const char* key) {
  const Value* value = field(advert, key);
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<std::string> imageUrlOf(const Value& advert) {
  const Value* value = field(advert, Keys::kImageURL);
  if (!value || !value->is_string() || value->get<std::string>().empty()) return std::nullopt;
  return value->get<std::string>();
}

// Equal lists: the same adverts in the same order, each with equal values
// under every key (key order and number kinds do not matter).
bool sameAdverts(const Value& left, const Value& right) {
  if (!left.is_array() || !right.is_array() || left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const Value& a = left[i];
    const Value& b = right[i];
    if (!a.is_object() || !b.is_object() || a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const auto other = b.find(it.key());
      if (other == b.end() || !(*other == it.value())) return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// Guards the shared manager's slot, which destory empties.
std::mutex& sharedSlotMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::shared_ptr<KXOperatingResourceManager> KXOperatingResourceManager::defaultManager() {
  std::lock_guard lock(sharedSlotMutex());
  auto& slot = sharedSlot<KXOperatingResourceManager>();
  if (!slot) slot.reset(new KXOperatingResourceManager);
  return slot;
}

void KXOperatingResourceManager::destory() {
  std::shared_ptr<KXOperatingResourceManager> released;
  {
    std::lock_guard lock(sharedSlotMutex());
    auto& slot = sharedSlot<KXOperatingResourceManager>();
    if (slot.get() == this) released = std::exchange(slot, nullptr);
  }
  // `released` may be the last reference: it goes after the lock.
}

void KXOperatingResourceManager::resetForTesting() {
  std::shared_ptr<KXOperatingResourceManager> shared;
  {
    std::lock_guard lock(sharedSlotMutex());
    shared = sharedSlot<KXOperatingResourceManager>();
  }
  if (shared) shared->destory();
}

KXOperatingResourceManager::KXOperatingResourceManager() : fileManager_(std::make_shared<KXFileManager>()) {}
KXOperatingResourceManager::~KXOperatingResourceManager() = default;

void KXOperatingResourceManager::setAdConfigReaderForTesting(AdConfigReader reader) {
  configReader() = std::move(reader);
}

std::string KXOperatingResourceManager::folderPath() {
  return KXFileManager::documentsDirectoryPath() + "/" + kFolderName;
}

std::string KXOperatingResourceManager::listFilePath() { return folderPath() + "/" + kListFileName; }

std::string KXOperatingResourceManager::imagePathForURL(const std::string& url) {
  return folderPath() + "/" + DataDigest::md5(url) + ".png";
}

bool KXOperatingResourceManager::ensureFolder() const { return fileManager_->directoryExistsAtPath(folderPath(), true); }

std::optional<Value> KXOperatingResourceManager::getFullScreenAdDictionary(const FullScreenAd& advert) {
  if (advert.imgUrl.empty()) return std::nullopt;
  Value stored = Value::object();
  stored[Keys::kImageURL] = advert.imgUrl;
  // A time the settings lacked (or gave as text that is not a date) is left
  // out, so the advert never passes the date window.
  if (advert.startTime > 0) stored[Keys::kStartTime] = advert.startTime;
  if (advert.endTime > 0) stored[Keys::kEndTime] = advert.endTime;
  stored[Keys::kDailyTimes] = advert.showTimesPerDay;
  stored[Keys::kDestinationKey] = advert.destinationKey;
  stored[Keys::kShowTimesPerUser] = advert.showTimesPerUser;
  stored[Keys::kDuration] = advert.durationPerTime;
  return stored;
}

bool KXOperatingResourceManager::hasFullScreenAd() {
  if (!ensureFolder()) {
    requestFullScreenAdConfig();
    return false;
  }
  loadLocalList();
  // The choice is finished (and its picture decoded) before the refresh may
  // start replacing the pictures on another thread.
  const bool chosen = chooseAdvert();
  requestFullScreenAdConfig();
  return chosen;
}

void KXOperatingResourceManager::loadLocalList() {
  auto list = PropertyList::readFile(listFilePath());
  if (list.ok() && list->is_array()) {
    fullScreenAdConfig_ = std::move(*list);
  } else {
    fullScreenAdConfig_.reset();
  }
}

bool KXOperatingResourceManager::chooseAdvert() {
  if (!fullScreenAdConfig_) return false;
  currentImageURL_.reset();
  currentImage_.reset();
  currentDestinationKey_ = 0;
  currentDuration_ = kDefaultDuration;
  const double now = currentDate();
  const std::int64_t enteredToday = std::max<std::int64_t>(1, UserDefaultHandler::getEnterAppTimesToday());
  const std::int64_t shown = UserDefaultHandler::getOperatingFullScreenAdShowTimes();
  for (const Value& advert : *fullScreenAdConfig_) {
    const auto url = imageUrlOf(advert);
    if (!url || !fileManager_->isFileExistes(imagePathForURL(*url))) continue;
    const auto start = numberField(advert, Keys::kStartTime);
    const auto end = numberField(advert, Keys::kEndTime);
    if (!start || !end || now < *start || now > *end) continue;
    const auto daily = numberField(advert, Keys::kDailyTimes);
    if (!daily || static_cast<double>(enteredToday) > *daily) continue;
    const auto perDevice = numberField(advert, Keys::kShowTimesPerUser);
    if (!perDevice || static_cast<double>(shown) >= *perDevice) continue;

    currentImageURL_ = url;
    currentImage_ = getFullScreenAdImageWithURL(url);
    currentDestinationKey_ = static_cast<std::int64_t>(numberField(advert, Keys::kDestinationKey).value_or(0));
    const double seconds = numberField(advert, Keys::kDuration).value_or(0) / 1000;
    currentDuration_ = seconds > 0 ? seconds : kDefaultDuration;
    UserDefaultHandler::addOperatingFullScreenAdShowTimes();
    return true;
  }
  return false;
}

std::shared_ptr<UIImage> KXOperatingResourceManager::getFullScreenAdImageWithURL(
    const std::optional<std::string>& url) const {
  if (!url || !ensureFolder()) return nullptr;
  const auto bytes = fileManager_->localFileAtPath(imagePathForURL(*url));
  return bytes ? UIImage::imageWithData(*bytes) : nullptr;
}

void KXOperatingResourceManager::requestFullScreenAdConfig() {
  // The refresh is the manager's last task at launch. Those who hold the
  // manager (the launch screen, the background work started here) keep it.
  auto self = shared_from_this();
  const auto section = settingsSection();
  if (!section) {
    destory();
    return;
  }
  Value rebuilt = Value::array();
  for (const auto& advert : section->fullScreenAds) {
    if (!advert) continue;
    if (auto stored = getFullScreenAdDictionary(*advert)) rebuilt.push_back(std::move(*stored));
  }
  section->fullScreenAdDics = rebuilt;
  if (fullScreenAdConfig_ && sameAdverts(rebuilt, *fullScreenAdConfig_)) {
    // A fetched picture is written whole and only once it decodes, so one
    // whose file starts as a picture is there; decoding it again here would
    // cost the launch a full picture it does not show.
    const auto fetched = [this](const std::string& url) {
      const auto bytes = ensureFolder() ? fileManager_->localFileAtPath(imagePathForURL(url)) : std::nullopt;
      return bytes && (ImageCodec::looksLikePng(*bytes) || ImageCodec::looksLikeJpeg(*bytes));
    };
    for (const Value& advert : *fullScreenAdConfig_) {
      const auto url = imageUrlOf(advert);
      if (url && !fetched(*url)) downloadFullScreenAdImage(*url, true);
    }
    destory();
    return;
  }
  updateLocalFullScreenAdConfig(rebuilt);
  destory();
}

void KXOperatingResourceManager::downloadFullScreenAdImage(const std::string& url, bool async) {
  if (!ensureFolder() || !Url::parse(url)) return;
  auto fileManager = fileManager_;
  const std::string path = imagePathForURL(url);
  if (!async) {
    fileManager->downloadImageForLaterFromUrl(url, path);
    return;
  }
  ++pendingWork_;
  auto self = shared_from_this();
  dispatchGlobalAsync([self, fileManager, url, path] {
    // Written only when the bytes decode, atomically: a failed fetch leaves
    // the previous picture as it was.
    fileManager->downloadImageForLaterFromUrl(url, path);
    dispatchMainAsync([self] { --self->pendingWork_; });
  });
}

void KXOperatingResourceManager::updateLocalFullScreenAdConfig(const Value& adverts) {
  if (!ensureFolder()) return;
  const Value previous = fullScreenAdConfig_.value_or(Value::array());
  ++pendingWork_;
  auto self = shared_from_this();
  dispatchGlobalAsync([self, adverts, previous] {
    // New pictures first, each replacing its file atomically, so a picture
    // both lists use is never missing; then the list; then the pictures only
    // the old list used.
    std::set<std::string> kept;
    for (const Value& advert : adverts) {
      const auto url = imageUrlOf(advert);
      if (!url) continue;
      kept.insert(*url);
      if (Url::parse(*url)) self->fileManager_->downloadImageForLaterFromUrl(*url, imagePathForURL(*url));
    }
    (void)PropertyList::writeFile(listFilePath(), adverts);
    for (const Value& advert : previous) {
      const auto url = imageUrlOf(advert);
      if (url && !kept.contains(*url)) self->fileManager_->deleteFileAtPath(imagePathForURL(*url));
    }
    dispatchMainAsync([self, adverts] {
      self->fullScreenAdConfig_ = adverts;
      UserDefaultHandler::clearOperatingFullScreenAdShowTimes();
      --self->pendingWork_;
    });
  });
}

}  // namespace kelvo
