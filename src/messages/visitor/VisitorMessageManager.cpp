/*
 * Keeps the visitor's broadcast list and read ids. It polls through MessagePollingService on a
 * repeating timer. Only successful replies replace the list, and each replacement tells
 * MessageManager that new messages arrived. Read ids are saved whole on every change. Unread
 * counts are worked out on demand by matching broadcast ids against them, and each broadcast's
 * unReadNum is set as a side effect.
 */
#include "messages/visitor/VisitorMessageManager.h"

#include <algorithm>
#include <utility>

#include "foundation/log/KXLog.h"
#include "messages/count/MessageManager.h"
#include "messages/model/ModuleMessage.h"
#include "messages/visitor/MessagePollingService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"

namespace kelvo {

std::shared_ptr<VisitorMessageManager> VisitorMessageManager::sharedManager() {
  // The shared instance goes through the same path as makeForTesting, so it too loads the cache
  // and starts polling.
  static const std::shared_ptr<VisitorMessageManager> instance = makeForTesting();
  return instance;
}

std::shared_ptr<VisitorMessageManager> VisitorMessageManager::makeForTesting() {
  std::shared_ptr<VisitorMessageManager> made(new VisitorMessageManager);
  // The timer captures weak_from_this, which works only once the shared_ptr owns the object, so
  // scheduling happens after construction.
  made->loadLocalCache();
  made->schedulePoll();
  return made;
}

void VisitorMessageManager::reloadForTesting() {
  // Stopping first keeps a late reply from overwriting the reloaded list.
  stopPollingMessage();
  loadLocalCache();
}

VisitorMessageManager::VisitorMessageManager() = default;

VisitorMessageManager::~VisitorMessageManager() {
  // The timer holds only a weak pointer, but it would keep firing until invalidated.
  if (messageTimer_) messageTimer_->invalidate();
}

void VisitorMessageManager::schedulePoll() {
  std::weak_ptr<VisitorMessageManager> weak = weak_from_this();
  // The capture is weak so the repeating timer does not keep the manager alive; a tick after
  // destruction does nothing.
  messageTimer_ = Timer::scheduledTimer(kPollInterval, true, [weak](Timer&) {
    if (auto self = weak.lock()) self->requestMessage();
  });
}

void VisitorMessageManager::startPollingMessage() {
  // fire requests at once instead of waiting the first 60 s.
  if (!messageTimer_) schedulePoll();
  messageTimer_->fire();
}

void VisitorMessageManager::stopPollingMessage() {
  if (messageTimer_) {
    messageTimer_->invalidate();
    messageTimer_.reset();
  }
  // `this` is the same object that requestMessage passes as shared_from_this, so this cancels a
  // poll still in flight.
  MessagePollingService::getInstance()->stopPollingMessage(this);
}

void VisitorMessageManager::loadLocalCache() {
  // No stored reply gives an empty list.
  broadcastMessages_ = MessagePollingService::getInstance()->getLocalMessage().value_or(Broadcasts{});
  readedMessageIds_.clear();
  auto stored = PropertyList::readFile(MessagePollingService::filePath(kReadIdsFile));
  // A missing file or a non-array leaves the read ids empty, so every broadcast counts as unread.
  if (!stored.ok() || !stored.value().is_array()) return;
  for (const Value& id : stored.value()) {
    // Non-numeric entries are skipped.
    if (id.is_number()) readedMessageIds_.push_back(id.get<std::int64_t>());
  }
}

void VisitorMessageManager::saveLocalCache() const {
  Value ids = Value::array();
  for (std::int64_t id : readedMessageIds_) ids.push_back(id);
  if (auto written = PropertyList::writeFile(MessagePollingService::filePath(kReadIdsFile), ids); !written.ok()) {
    KXLog("could not keep the read broadcasts: %s", written.error().description.c_str());
  }
}

void VisitorMessageManager::requestMessage() {
  std::weak_ptr<VisitorMessageManager> weak = weak_from_this();
  // Timestamp 0 means the request carries no "timestamp" key.
  MessagePollingService::getInstance()->startPollingMessage(
      0, shared_from_this(),
      [weak](const std::optional<Broadcasts>& broadcasts, const std::shared_ptr<ServiceResultObject>&) {
        auto self = weak.lock();
        // On failure the previous list stays.
        if (self && broadcasts) self->handleNewMessage(*broadcasts);
      });
}

void VisitorMessageManager::handleNewMessage(Broadcasts broadcasts) {
  broadcastMessages_ = std::move(broadcasts);
  MessageManager::getInstance()->requestMessageSuccess();
}

std::uint64_t VisitorMessageManager::getModuleMessageCount(std::int64_t moduleId) {
  // Only the system module has visitor messages; any other id gives 0.
  return moduleId == kSystemModule ? getUnReadedCount() : 0;
}

const VisitorMessageManager::Broadcasts& VisitorMessageManager::getBroadcastMessage() {
  // Sorted in place on each call; stable_sort keeps the existing order of broadcasts the
  // comparison ranks equal.
  std::stable_sort(broadcastMessages_.begin(), broadcastMessages_.end(),
                   [](const auto& a, const auto& b) { return BroadcastMessage::showsBefore(*a, *b); });
  return broadcastMessages_;
}

void VisitorMessageManager::readAllMessages() {
  readedMessageIds_.clear();
  // Ids of broadcasts no longer listed are dropped from the read set.
  for (const auto& broadcast : broadcastMessages_) readedMessageIds_.push_back(broadcast->messageId);
  saveLocalCache();
}

void VisitorMessageManager::readMessage(std::int64_t messageId) {
  // Ids are appended without a duplicate check; the count's find is unaffected by repeats.
  readedMessageIds_.push_back(messageId);
  saveLocalCache();
}

std::uint64_t VisitorMessageManager::getUnReadedCount() {
  std::uint64_t unread = 0;
  for (const auto& broadcast : broadcastMessages_) {
    const bool read =
        std::find(readedMessageIds_.begin(), readedMessageIds_.end(), broadcast->messageId) != readedMessageIds_.end();
    // Sets unReadNum on each broadcast as a side effect, so the list's display state follows the
    // read ids.
    broadcast->unReadNum = read ? 0 : 1;
    if (!read) ++unread;
  }
  return unread;
}

}  // namespace kelvo
