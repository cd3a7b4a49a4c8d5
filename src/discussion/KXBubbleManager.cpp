/*
 * Keeps the chat bubble skins. Skin entries are kept in a catalogue keyed by decimal id text and
 * saved as a property list in a documents folder, with each skin's two pictures downloaded next to
 * it. sharedManager creates the manager and runs setUp, which makes the folder, loads the saved
 * catalogue and subscribes to memory warnings. updateBubbles asks CommonService for the catalogue,
 * and its success handler merges new entries through checkNew, which starts picture downloads and
 * saves the catalogue on a serial queue. getBubbleById turns an entry's picture and insets into a
 * stretchable image and caches it until a memory warning.
 */
#include "discussion/KXBubbleManager.h"

#include <utility>

#include "account/common/CommonService.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/log/KXLog.h"
#include "foundation/util/KXImageCompressor.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGeometryText.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

namespace {

std::shared_ptr<KXBubbleManager>& sharedBubbleManagerSlot() {
  // Never freed, so the slot outlives static destruction.
  static auto* const slot = new std::shared_ptr<KXBubbleManager>();
  return *slot;
}

// The catalogue's writes go one after another, so the last one written is
// the newest.
SerialQueue& catalogueWriteQueue() {
  static auto* const queue = new SerialQueue("KXBubbleManager catalogue");
  return *queue;
}

bool isDecimal(const std::string& text) {
  // Accepts an optional leading minus followed by 1 to 19 digits. "42" and "-7" pass; "", "-",
  // "4a" and "+4" fail.
  const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
  if (text.size() == start || text.size() - start > 19) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<KXBubbleManager> KXBubbleManager::sharedManager() {
  auto& slot = sharedBubbleManagerSlot();
  if (!slot) {
    // setUp runs once the slot holds the manager, because it calls shared_from_this, which needs
    // an owning shared_ptr to exist already.
    slot.reset(new KXBubbleManager());
    slot->setUp();
  }
  return slot;
}

void KXBubbleManager::resetSharedManagerForTesting() { sharedBubbleManagerSlot().reset(); }

KXBubbleManager::KXBubbleManager() : bubblesInfos_(Value::object()) {}

void KXBubbleManager::setUp() {
  folderPath_ = Sandbox::documentsPath() + "/" + kFolderName;
  // A folder that cannot be made is only logged, and later reads and writes in it fail.
  if (!Files::exists(folderPath_) && !Files::createDirectory(folderPath_).ok()) {
    KXLog("KXBubbleManager: cannot create %s", folderPath_.c_str());
  }
  // A missing file, a read error or a root that is not a dictionary keeps the empty catalogue.
  if (auto stored = PropertyList::readFile(folderPath_ + "/" + kInfosFileName); stored.ok() && stored->is_object()) {
    bubblesInfos_ = std::move(*stored);
  }
  NotificationCenter::defaultCenter()->addObserver(shared_from_this(), &KXBubbleManager::receiveMemoryWarning,
                                                   UIApplicationDidReceiveMemoryWarningNotification);
}

void KXBubbleManager::updateBubbles() {
  auto service = CommonService::getInstance();
  // Sets the delegate only for this request; both reply handlers clear it.
  service->setGetBubblesInfosDelegate(shared_from_this());
  service->startGetBubblesInfos();
}

std::optional<std::string> KXBubbleManager::idTextOf(const Value& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto at = entry.find("id");
  if (at == entry.end()) return std::nullopt;
  // An integer id becomes its decimal text, so 12 gives "12". A string id is kept only when it
  // passes isDecimal, so the id text used in file paths holds only digits and an optional minus.
  if (at->is_number_integer()) return std::to_string(at->get<std::int64_t>());
  if (at->is_string() && isDecimal(at->get<std::string>())) return at->get<std::string>();
  return std::nullopt;
}

std::string KXBubbleManager::picturePath(const std::string& idText, bool doubleScale) const {
  return folderPath_ + "/" + idText + (doubleScale ? "@2x.png" : ".png");
}

void KXBubbleManager::didGetBubbleInfosSuccess(const Value& bubblesInfos) {
  checkNew(bubblesInfos);
  CommonService::getInstance()->setGetBubblesInfosDelegate(nullptr);
}

void KXBubbleManager::didGetBubbleInfosFail(const std::shared_ptr<ServiceResultObject>&) {
  CommonService::getInstance()->setGetBubblesInfosDelegate(nullptr);
}

void KXBubbleManager::checkNew(const Value& entries) {
  if (entries.is_array()) {
    for (const Value& entry : entries) {
      const auto idText = idTextOf(entry);
      if (!idText) {
        KXLog("KXBubbleManager: skin entry without a decimal id refused: %s", entry.dump().c_str());
        continue;
      }
      // An id already in the catalogue keeps its stored entry, and only its missing pictures are
      // fetched again. If one reply holds the same id twice, the first entry wins, and the
      // downloads may start again because they have not finished yet.
      if (!bubblesInfos_.contains(*idText)) {
        bubblesInfos_[*idText] = entry;
        downloadBubbleImageById(*idText);
      } else if (!Files::exists(picturePath(*idText, false)) || !Files::exists(picturePath(*idText, true))) {
        // A picture that failed before would leave a bought skin a default
        // bubble on this phone for good: fetch it again.
        downloadBubbleImageById(*idText);
      }
    }
  }
  // Saves after every reply, even one that is not an array.
  saveInfosToFile();
}

void KXBubbleManager::downloadBubbleImageById(const std::string& idText) {
  if (idText.empty()) return;
  const std::string base = ServerConfig::shared()->siteURL() + "/" + kPicturesPath + "/" + idText;
  for (const bool doubleScale : {false, true}) {
    std::string url = base + (doubleScale ? "_2x.png" : ".png");
    std::string path = picturePath(idText, doubleScale);
    // Each picture is fetched in its own background task, so the two may finish in either order.
    dispatchGlobalAsync([url = std::move(url), path = std::move(path)] {
      // Only bytes that decode as a picture are written.
      (void)KXFileManager::defaultManager()->downloadImageForLaterFromUrl(url, path);
    });
  }
}

void KXBubbleManager::saveInfosToFile() {
  // The catalogue is fetched again at every launch: a file a power cut
  // left damaged reads as none until then.
  catalogueWriteQueue().async([infos = bubblesInfos_, path = folderPath_ + "/" + kInfosFileName] {
    if (auto written = PropertyList::writeCacheFile(path, infos); !written.ok()) {
      KXLog("KXBubbleManager: cannot write %s", path.c_str());
    }
  });
}

std::shared_ptr<UIImage> KXBubbleManager::getBubbleById(std::int64_t bubbleId) {
  // The cache is keyed by number and holds only fully built skins.
  if (const auto cached = bubblesCache_.find(bubbleId); cached != bubblesCache_.end()) return cached->second;
  const std::string key = std::to_string(bubbleId);
  const auto entry = bubblesInfos_.find(key);
  if (entry == bubblesInfos_.end()) return nullptr;
  auto picture = UIImage::imageWithContentsOfFile(picturePath(key, false));
  // Returns null without caching, so a later call reads the disk again, for example once a missing
  // picture has been downloaded.
  if (!picture) return nullptr;
  const auto insetsText = entry->is_object() && entry->contains("insets") && entry->at("insets").is_string()
                              ? entry->at("insets").get<std::string>()
                              : std::string();
  // The insets text is read as top, left, bottom, right, as in "{20, 15, 10, 15}". A missing
  // insets value gives zero insets.
  const UIEdgeInsets insets = UIEdgeInsetsFromString(insetsText);
  // Zero insets make the entry unusable, so it returns null rather than a picture that would
  // stretch as a whole.
  if (insets == UIEdgeInsetsZero) return nullptr;
  auto skin = KXImageCompressor::resizableImage(picture, insets);
  bubblesCache_[bubbleId] = skin;
  return skin;
}

// Clearing the cache costs only a rebuild from disk on the next getBubbleById for each skin.
void KXBubbleManager::receiveMemoryWarning(const Notification&) { bubblesCache_.clear(); }

}  // namespace kelvo
