/*
 * Tracks photo-search records from commit to close and hands out their result messages. There are
 * two id lists: untreated, for records waiting for a result, and local, for records whose result
 * arrived but was not closed. Both are read from a property list at creation, written back on the
 * main-loop turn after a change, and written at once on entering the background. A repeating timer
 * polls the message service, fast while untreated is non-empty and slow otherwise; each poll
 * replaces allMessages_, moves answered ids to local and notifies weakly held observers. Login
 * binds the stored ids to the account, and logout clears everything.
 */
#include "photosearch/record/QKOCRMessageManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "account/session/UserCenter.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceHooks.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/ocr/OCRMessage.h"
#include "messages/ocr/OCRMessageGettingService.h"
#include "messages/ocr/QKOCRMessageNumberObserver.h"
#include "messages/ocr/ReadOCRMessageService.h"
#include "photosearch/record/OCRPhotoQuestionCommitHandler.h"
#include "photosearch/record/QKOCRMessageObserver.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/UIApplication.h"
#include "qa/service/OCRRecordBindService.h"

namespace kelvo {
namespace {

// Passed to ServiceHooks::makeToast as the toast length.
constexpr std::int64_t kShortToast = 0;

// Linear scan; the lists are small and checked against each other on each read and commit.
bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The text entries of `list` under `key` of a stored dictionary; anything
// else there (a foreign file, a damaged entry, an id no server gives) is
// skipped.
std::vector<std::string> storedIds(const Value& stored, const char* key) {
  std::vector<std::string> ids;
  const auto found = stored.find(key);
  if (found == stored.end() || !found->is_array()) return ids;
  for (const Value& entry : *found) {
    if (entry.is_string() && QKOCRMessageManager::isSafeRecordID(entry.get<std::string>())) {
      ids.push_back(entry.get<std::string>());
    }
  }
  return ids;
}

Value idArray(const std::vector<std::string>& ids) {
  Value array = Value::array();
  for (const auto& id : ids) array.push_back(id);
  return array;
}

}  // namespace

// Example: "abc-12_Z" passes; "" fails, as does a 65-character id; "a/b" fails on the slash.
bool QKOCRMessageManager::isSafeRecordID(std::string_view id) {
  if (id.empty() || id.size() > kMaxRecordIDLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    // Bytes of non-ASCII UTF-8 text fall outside these ranges whether char is signed or not, so
    // such text always fails.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

std::shared_ptr<QKOCRMessageManager> QKOCRMessageManager::sharedManager() {
  // A function-local static is built once on first call and lives until the process exits.
  static const std::shared_ptr<QKOCRMessageManager> instance = create();
  return instance;
}

std::shared_ptr<QKOCRMessageManager> QKOCRMessageManager::createForTesting() { return create(); }

std::shared_ptr<QKOCRMessageManager> QKOCRMessageManager::create() {
  // The constructor is private, and std::make_shared cannot reach it, hence new.
  std::shared_ptr<QKOCRMessageManager> manager(new QKOCRMessageManager);
  // readRecordIDs runs before observeNotifications, and the notifications need the object already
  // owned by a shared_ptr, because shared_from_this throws otherwise.
  manager->readRecordIDs();
  manager->observeNotifications();
  return manager;
}

QKOCRMessageManager::QKOCRMessageManager() : commitHandler_(std::make_unique<OCRPhotoQuestionCommitHandler>()) {}

QKOCRMessageManager::~QKOCRMessageManager() {
  auto center = NotificationCenter::defaultCenter();
  // Removes each notification token and invalidates the timer so neither keeps firing once the
  // manager is gone.
  for (auto token : notificationTokens_) center->removeObserver(token);
  if (pollingTimer_) pollingTimer_->invalidate();
}

std::string QKOCRMessageManager::recordIDsFilePath() {
  return KXFileManager::documentsDirectoryPath() + "/" + kRecordIDsFileName;
}

void QKOCRMessageManager::readRecordIDs() {
  // A write cut by a kill leaves its temporary file beside the list.
  Files::removeLeftoverTemporaryFiles(recordIDsFilePath());
  // A missing, unreadable or non-dictionary file leaves both lists empty.
  auto stored = PropertyList::readFile(recordIDsFilePath());
  if (!stored.ok() || !stored->is_object()) return;
  // An id stands in one list at most, even when the file says otherwise.
  for (auto& id : storedIds(*stored, kLocalKey)) {
    if (!contains(localRecordIDs_, id)) localRecordIDs_.push_back(std::move(id));
  }
  // local is read first, so an id that appears in both lists of the file stays in local only; a
  // repeated id within one list keeps its first place.
  for (auto& id : storedIds(*stored, kUntreatedKey)) {
    if (!contains(localRecordIDs_, id) && !contains(untreatedRecordIDs_, id)) untreatedRecordIDs_.push_back(std::move(id));
  }
}

void QKOCRMessageManager::observeNotifications() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  // The tokens are kept for the destructor's removeObserver calls.
  notificationTokens_ = {
      center->addObserver(self, &QKOCRMessageManager::onApplicationDidEnterBackground,
                          UIApplicationDidEnterBackgroundNotification),
      center->addObserver(self, &QKOCRMessageManager::onUserLogin, UserCenter::kUserDidLoginNotification),
      center->addObserver(self, &QKOCRMessageManager::onUserLogout, UserCenter::kUserDidLogoutNotification),
  };
}

void QKOCRMessageManager::addOCRMessageNumberObserver(const std::shared_ptr<QKOCRMessageNumberObserver>& observer) {
  if (!observer) return;
  for (const auto& entry : numberObservers_) {
    // An entry for the same address whose observer has died is not a match, so a new object at a
    // reused address is still added.
    if (entry.address == observer.get() && !entry.observer.expired()) return;
  }
  // The raw address is stored so that removal can still find the entry after the observer is
  // destroyed.
  numberObservers_.push_back({observer, observer.get()});
}

void QKOCRMessageManager::removeOCRMessageNumberObserver(const QKOCRMessageNumberObserver* observer) {
  // Matches by address only, so it also drops entries whose observer is already gone.
  std::erase_if(numberObservers_, [observer](const auto& entry) { return entry.address == observer; });
}

void QKOCRMessageManager::addOCRMessageObserver(const std::shared_ptr<QKOCRMessageObserver>& observer,
                                                const std::string& recordId) {
  auto& list = recordObservers_[recordId];
  if (!observer) return;
  for (const auto& entry : list) {
    if (entry.address == observer.get() && !entry.observer.expired()) return;
  }
  list.push_back({observer, observer.get()});
}

void QKOCRMessageManager::removeOCRMessageObserver(const QKOCRMessageObserver* observer) {
  for (auto& [recordId, list] : recordObservers_) {
    std::erase_if(list, [observer](const auto& entry) { return entry.address == observer; });
  }
}

void QKOCRMessageManager::startCommitPhotoQuestion(const std::shared_ptr<PhotoSource>& photo,
                                                   const std::shared_ptr<QKOCRMessageObserver>& observer,
                                                   CommitBlock block) {
  // Without an observer the manager itself owns the requests.
  std::shared_ptr<void> requestKey = observer;
  // Pushed once per commit, so two commits with one observer hold it twice; each reply releases
  // one entry.
  if (observer) {
    observerWithoutAdding_.push_back(observer);
  } else {
    requestKey = shared_from_this();
  }
  // The block keeps only weak references and the raw address, so the pending request keeps neither
  // the manager nor the observer alive; the address still finds the held entry to release.
  std::weak_ptr<QKOCRMessageManager> weakSelf = weak_from_this();
  std::weak_ptr<QKOCRMessageObserver> weakObserver = observer;
  const QKOCRMessageObserver* address = observer.get();
  commitHandler_->startCommitPhotoQuestion(
      photo, requestKey,
      [weakSelf, weakObserver, address, block = std::move(block)](const std::shared_ptr<ServiceResultObject>& result,
                                                                  const std::optional<std::string>& recordId) {
        auto self = weakSelf.lock();
        if (!self) return;
        // On success the id joins untreated, which switches to fast polling, and a still-live
        // observer starts watching that record; an absent or empty id skips both steps.
        if (result->success()) {
          self->OCRDidCommitSuccessWithRecoredID(recordId);
          auto watcher = weakObserver.lock();
          if (recordId && !recordId->empty() && watcher) self->addOCRMessageObserver(watcher, *recordId);
        }
        if (block) block(result);
        // Released only now: the caller's block may still need the observer.
        if (address) self->releaseCommittingObserver(address);
      });
}

void QKOCRMessageManager::releaseCommittingObserver(const QKOCRMessageObserver* observer) {
  // Releases only the first matching entry, leaving the others held for commits still under way.
  const auto found = std::find_if(observerWithoutAdding_.begin(), observerWithoutAdding_.end(),
                                  [observer](const auto& held) { return held.get() == observer; });
  if (found == observerWithoutAdding_.end()) return;
  // Out of the list before it may be destroyed: its destructor may call back.
  auto released = std::move(*found);
  observerWithoutAdding_.erase(found);
}

void QKOCRMessageManager::OCRDidCommitSuccessWithRecoredID(const std::optional<std::string>& recordId) {
  if (!recordId || recordId->empty()) return;
  // An id already in either list is not added again and causes no write, but the polling interval
  // is still rechecked.
  if (!contains(untreatedRecordIDs_, *recordId) && !contains(localRecordIDs_, *recordId)) {
    untreatedRecordIDs_.push_back(*recordId);
    scheduleRecordIDsWrite();
  }
  updatePollingState();
}

void QKOCRMessageManager::closeOCRRecordWithRecordID(const std::string& recordId) {
  // The read request goes out before the local removal, and its reply changes nothing here: the
  // record is forgotten whether or not the server accepts.
  ReadOCRMessageService::getInstance()->startReadOCRMessage(
      recordId, shared_from_this(), [](const std::shared_ptr<ServiceResultObject>& result) {
        if (result->success()) return;
        // With no detail in the result, only the prefix is shown.
        ServiceHooks::makeToast(kCloseFailedToastPrefix + result->detail.value_or(""), kShortToast);
      });
  std::erase(localRecordIDs_, recordId);
  std::erase(untreatedRecordIDs_, recordId);
  scheduleRecordIDsWrite();
  removeMessageByRecordID(recordId);
  setMessageNumber(static_cast<std::int64_t>(allMessages_.size()), true);
  // Closing the last untreated record drops the timer back to the slow interval.
  updatePollingState();
}

void QKOCRMessageManager::removeMessageByRecordID(const std::string& recordId) {
  // Null entries are skipped rather than dereferenced.
  std::erase_if(allMessages_, [&recordId](const auto& message) { return message && message->recordId == recordId; });
}

void QKOCRMessageManager::startPollingIfNeed() {
  // The order matters: the timer must exist before fireTimerAtOnce, which does nothing without
  // one.
  updatePollingState();
  fireTimerAtOnce();
}

void QKOCRMessageManager::pullMessageImmediately() { fireTimerAtOnce(); }

void QKOCRMessageManager::updatePollingState() {
  // Example: with one untreated id the wanted interval is 5; a valid timer already at 5 is kept,
  // so repeated calls do not reset its schedule, while a switch to 120 replaces the timer and
  // restarts its countdown.
  const double wanted = untreatedRecordIDs_.empty() ? kSlowPollingInterval : kFastPollingInterval;
  if (pollingTimer_ && pollingTimer_->isValid() && pollingTimer_->timeInterval() == wanted) return;
  if (pollingTimer_) pollingTimer_->invalidate();
  std::weak_ptr<QKOCRMessageManager> weakSelf = weak_from_this();
  // The capture is weak, so the repeating timer never keeps the manager alive.
  pollingTimer_ = Timer::scheduledTimer(wanted, true, [weakSelf](Timer&) {
    if (auto self = weakSelf.lock()) self->onTimerFire();
  });
}

void QKOCRMessageManager::fireTimerAtOnce() {
  // Keeps the timer alive through its block, which may replace it.
  if (auto timer = pollingTimer_) timer->fire();
}

void QKOCRMessageManager::onTimerFire() {
  std::vector<std::string> ids;
  // Logged in, the server knows the user's records.
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    // Logged out, the ids are sent untreated first, then local; logged in, the list stays empty.
    ids = untreatedRecordIDs_;
    ids.insert(ids.end(), localRecordIDs_.begin(), localRecordIDs_.end());
  }
  std::weak_ptr<QKOCRMessageManager> weakSelf = weak_from_this();
  // Each tick starts a new request owned by the manager, with offset 0.
  OCRMessageGettingService::getInstance()->startGetOCRMessages(
      ids, 0, kPollLimit, shared_from_this(),
      [weakSelf](const std::optional<std::vector<std::shared_ptr<OCRMessage>>>& messages,
                 const std::shared_ptr<ServiceResultObject>&) {
        auto self = weakSelf.lock();
        // A failed poll changes nothing; the next tick tries again.
        if (self && messages) self->processMessages(*messages);
      });
}

void QKOCRMessageManager::processMessages(const std::vector<std::shared_ptr<OCRMessage>>& messages) {
  // The poll result replaces the list rather than merging into it; null messages are dropped.
  allMessages_.clear();
  for (const auto& message : messages) {
    if (message) allMessages_.push_back(message);
  }
  // Told on every change, a fall included: a count left high would keep the
  // badge up after results were closed elsewhere.
  setMessageNumber(static_cast<std::int64_t>(allMessages_.size()), false);
  // The observers may change the list; this poll's messages are handed out.
  const auto current = allMessages_;
  for (const auto& message : current) {
    const auto& recordId = message->recordId;
    // Example: with untreated [a], local [] and a message for a, a moves to local, a write is
    // scheduled, and the device vibrates only if no live observer watches a. A later message for a
    // finds it no longer untreated and only notifies.
    const auto waiting = std::find(untreatedRecordIDs_.begin(), untreatedRecordIDs_.end(), recordId);
    if (waiting != untreatedRecordIDs_.end()) {
      untreatedRecordIDs_.erase(waiting);
      localRecordIDs_.push_back(recordId);
      scheduleRecordIDsWrite();
      // hasLiveObserver also prunes that record's dead entries.
      if (!hasLiveObserver(recordId)) KXDeviceManager::sharedManager()->makeVibrate();
    }
    notifyOCRMessageObserverForMessage(message);
  }
  // Once the moves empty untreated, polling switches to the slow interval.
  updatePollingState();
}

bool QKOCRMessageManager::hasLiveObserver(const std::string& recordId) {
  const auto found = recordObservers_.find(recordId);
  if (found == recordObservers_.end()) return false;
  // Expired entries are erased here, so a list of only dead observers counts as none.
  std::erase_if(found->second, [](const auto& entry) { return entry.observer.expired(); });
  return !found->second.empty();
}

void QKOCRMessageManager::setMessageNumber(std::int64_t number, bool notifyAlways) {
  // notifyAlways lets a close report an unchanged count; polls and logout report only real
  // changes.
  const bool changed = number != messageNumber_;
  messageNumber_ = number;
  if (changed || notifyAlways) notifyOCRMessageNumberObserver();
}

void QKOCRMessageManager::notifyOCRMessageNumberObserver() {
  // Copied so that an observer may add or remove number observers during its callback.
  const auto observers = numberObservers_;
  for (const auto& entry : observers) {
    // Each observer reads messageNumber_ at call time, so a change made by an earlier observer is
    // seen by later ones.
    if (auto observer = entry.observer.lock()) observer->OCRMessageNumberDidUpdate(messageNumber_);
  }
}

void QKOCRMessageManager::notifyOCRMessageObserverForMessage(const std::shared_ptr<OCRMessage>& message) {
  const auto found = recordObservers_.find(message->recordId);
  if (found == recordObservers_.end()) return;
  // A snapshot: an observer may remove itself, or others, in its callback.
  const RecordObservers snapshot = found->second;
  for (const auto& entry : snapshot) {
    if (auto observer = entry.observer.lock()) observer->OCRMessageObserverDidReceiveMessage(message);
  }
}

// Written synchronously rather than on the next turn, so the file is current as the app leaves the
// foreground.
void QKOCRMessageManager::onApplicationDidEnterBackground(const Notification&) { writeRecordIDs(); }

void QKOCRMessageManager::writeRecordIDs() {
  // local and untreated are stored under their own keys, in memory order.
  const Value stored{{kLocalKey, idArray(localRecordIDs_)}, {kUntreatedKey, idArray(untreatedRecordIDs_)}};
  auto written = PropertyList::writeFile(recordIDsFilePath(), stored);
  // A failed write is only logged; the lists stay in memory, and the next change or backgrounding
  // writes again.
  if (!written.ok()) KXLog("saving the photo-search records failed: %s", written.error().description.c_str());
}

// A record committed and then lost to a kill would never get its answer:
// the lists are written on the turn they change, all of one turn's changes
// in one write.
void QKOCRMessageManager::scheduleRecordIDsWrite() {
  // A flag set until the posted write runs collapses many calls into one.
  if (writeScheduled_) return;
  writeScheduled_ = true;
  RunLoop::main().post([weakSelf = weak_from_this()] {
    auto self = weakSelf.lock();
    if (!self) return;
    // The flag is cleared before writing, so a change made during the write schedules another one.
    self->writeScheduled_ = false;
    self->writeRecordIDs();
  });
}

void QKOCRMessageManager::onUserLogin(const Notification&) {
  // Local ids come first, then untreated; the copy is captured so the reply knows exactly which
  // ids were sent.
  std::vector<std::string> ids = localRecordIDs_;
  ids.insert(ids.end(), untreatedRecordIDs_.begin(), untreatedRecordIDs_.end());
  // With no stored ids there is nothing to bind, and the poll runs at once.
  if (ids.empty()) return fireTimerAtOnce();
  std::weak_ptr<QKOCRMessageManager> weakSelf = weak_from_this();
  OCRRecordBindService::getInstance()->startBindRecordIds(
      ids, shared_from_this(), [weakSelf, ids](const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weakSelf.lock();
        if (!self) return;
        // On success only local ids are dropped; untreated ones stay and keep fast polling until
        // their results arrive.
        if (result->success()) {
          // Only the ids sent leave: a record committed while the binding
          // was on its way, and finished since, was not bound.
          std::erase_if(self->localRecordIDs_, [&ids](const std::string& id) { return contains(ids, id); });
          self->scheduleRecordIDsWrite();
        } else {
          // On failure both lists are kept unchanged.
          ServiceHooks::makeToast(kBindFailedToast, kShortToast);
        }
        // Polls in either case, so the logged-in user's messages arrive at once.
        self->fireTimerAtOnce();
      });
}

void QKOCRMessageManager::onUserLogout(const Notification&) {
  // A poll still on its way asked for the user who left: its messages are
  // not this device's any more.
  OCRMessageGettingService::getInstance()->stopGetOCRMessages(this);
  // Both lists and the messages are dropped and the file rewritten, so the next user inherits none
  // of them.
  localRecordIDs_.clear();
  untreatedRecordIDs_.clear();
  scheduleRecordIDsWrite();
  allMessages_.clear();
  // With notifyAlways false, a count already at 0 notifies nobody.
  setMessageNumber(0, false);
  // The fresh poll runs logged out with no ids.
  fireTimerAtOnce();
}

// Replaces the lists without writing the file or touching the timer.
void QKOCRMessageManager::setRecordIDsForTesting(std::vector<std::string> local, std::vector<std::string> untreated) {
  localRecordIDs_ = std::move(local);
  untreatedRecordIDs_ = std::move(untreated);
}

void QKOCRMessageManager::setMessagesForTesting(std::vector<std::shared_ptr<OCRMessage>> messages) {
  allMessages_ = std::move(messages);
  messageNumber_ = static_cast<std::int64_t>(allMessages_.size());
}

void QKOCRMessageManager::stopPollingForTesting() {
  if (pollingTimer_) pollingTimer_->invalidate();
  // Resetting after invalidate makes pollingIntervalForTesting return nullopt and lets
  // startPollingIfNeed build a new timer.
  pollingTimer_.reset();
}

std::optional<double> QKOCRMessageManager::pollingIntervalForTesting() const {
  // The interval of the current timer, even one already invalidated.
  if (!pollingTimer_) return std::nullopt;
  return pollingTimer_->timeInterval();
}

}  // namespace kelvo
