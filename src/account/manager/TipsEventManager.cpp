#include "account/manager/TipsEventManager.h"

#include <utility>

#include "foundation/app/KXFileManager.h"
#include "foundation/log/KXLog.h"
#include "foundation/util/SharedSlot.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

constexpr const char* kDocumentName = "TipsEvent";
constexpr const char* kFileName = "events.plist";

}  // namespace

std::shared_ptr<TipsEventManager> TipsEventManager::sharedManager() {
  auto& manager = sharedSlot<TipsEventManager>();
  if (!manager) manager.reset(new TipsEventManager());
  return manager;
}

void TipsEventManager::resetForTesting() { sharedSlot<TipsEventManager>().reset(); }

TipsEventManager::TipsEventManager() : tipEvents_(std::make_unique<Value>(Value::object())) {}

TipsEventManager::~TipsEventManager() {
  if (backgroundToken_) NotificationCenter::defaultCenter()->removeObserver(backgroundToken_);
}

bool TipsEventManager::existsTipsEvent(int event) {
  lazyInitialization();
  return getTipsEvent(event);
}

void TipsEventManager::saveTipsEvent(int event) {
  lazyInitialization();
  setTipsEvent(event, true);
  lazySaveTipsEvent();
}

void TipsEventManager::resetTipsEvent(int event) {
  lazyInitialization();
  setTipsEvent(event, false);
  lazySaveTipsEvent();
}

void TipsEventManager::resetAllTipsEvents() {
  lazyInitialization();
  *tipEvents_ = Value::object();
  lazySaveTipsEvent();
}

void TipsEventManager::lazyInitialization() {
  if (inited_) return;
  keepSaveDocumentExists();
  loadTipsEvents();
  inited_ = true;
  // An application sent to the background may be ended without another
  // turn: a save still waiting is written then, not lost with the process.
  backgroundToken_ = NotificationCenter::defaultCenter()->addObserver(
      UIApplicationDidEnterBackgroundNotification, nullptr, [this](const Notification&) {
        if (saving_) saveTipsEventToFile();
      });
}

void TipsEventManager::keepSaveDocumentExists() const {
  KXFileManager::defaultManager()->directoryExistsAtPath(getSaveDocumentPath(), true);
}

std::string TipsEventManager::getSaveDocumentPath() const {
  return KXFileManager::cacheDirectoryPath() + "/" + kDocumentName;
}

std::string TipsEventManager::getSaveFilePath() const { return getSaveDocumentPath() + "/" + kFileName; }

void TipsEventManager::loadTipsEvents() {
  auto stored = PropertyList::readFile(getSaveFilePath());
  // A missing, damaged or mistyped file starts an empty store: every tip
  // counts as not shown, as after the system purged Caches.
  *tipEvents_ = stored.ok() && stored->is_object() ? std::move(*stored) : Value::object();
}

bool TipsEventManager::getTipsEvent(int event) const {
  checkEventValid(event);
  auto it = tipEvents_->find(getTipsEventKey(event));
  if (it == tipEvents_->end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return false;
}

void TipsEventManager::setTipsEvent(int event, bool value) {
  checkEventValid(event);
  (*tipEvents_)[getTipsEventKey(event)] = value;
}

std::string TipsEventManager::getTipsEventKey(int event) { return std::to_string(event); }

void TipsEventManager::checkEventValid(int event) {
  if (event < kFirstEvent || event > kLastEvent) throw Exception(kInvalidEventException, kInvalidEventReason);
}

void TipsEventManager::lazySaveTipsEvent() {
  if (saving_) return;
  saving_ = true;
  dispatchMainAfter(kSaveDelaySeconds, [weak = weak_from_this()] {
    // Written already when the application went to the background.
    if (auto self = weak.lock(); self && self->saving_) self->saveTipsEventToFile();
  });
}

void TipsEventManager::saveTipsEventToFile() {
  auto written = PropertyList::writeFile(getSaveFilePath(), *tipEvents_);
  // Not reported to callers: the store in memory stays right until the end
  // of the process, and the next change tries the write again.
  if (!written.ok()) KXLog("TipsEventManager: %s", written.error().description.c_str());
  saving_ = false;
}

}  // namespace kelvo
