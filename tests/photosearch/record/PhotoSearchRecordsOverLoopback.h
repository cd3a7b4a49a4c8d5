// Shared by the photo-search record tests: the question services' loopback
// fixture (site and upload host on one fixture server, manual clock) with
// the poll, record, binding and close routes, a watcher of records and a
// counter of result messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/service/ServiceHooks.h"
#include "messages/ocr/OCRMessage.h"
#include "messages/ocr/QKOCRMessageNumberObserver.h"
#include "photosearch/PhotoSearchRegistration.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "photosearch/record/QKOCRMessageObserver.h"
#include "platform/device/DeviceFacts.h"
#include "qa/service/QaUploadsOverLoopback.h"
#include "support/SettleNetwork.h"

namespace kelvo::testing {

// Records the record ids of the messages it hears; `onMessage` runs after.
struct RecordWatcher : QKOCRMessageObserver {
  void OCRMessageObserverDidReceiveMessage(const std::shared_ptr<OCRMessage>& message) override {
    heard.push_back(message->recordId);
    if (onMessage) onMessage();
  }
  std::vector<std::string> heard;
  std::function<void()> onMessage;
};

struct NumberWatcher : QKOCRMessageNumberObserver {
  void OCRMessageNumberDidUpdate(std::int64_t number) override { told.push_back(number); }
  std::vector<std::int64_t> told;
};

class PhotoSearchRecordsOverLoopback : public QaUploadsOverLoopback {
 protected:
  static constexpr const char* kPollPath = "/mobile/pmsgs.json";
  static constexpr const char* kRecordPath = "/mobile/addprecord.json";
  static constexpr const char* kBindPath = "/mobile/ploginupd.json";
  static constexpr const char* kClosePath = "/mobile/preadmsg.json";

  PhotoSearchRecordsOverLoopback() {
    // A verdict closes its record through the hook the library sets.
    registerPhotoSearch();
    ServiceHooks::setToastPresenter([toasts = toasts](const std::string& text, std::int64_t) { toasts->push_back(text); });
    answerPolls({});
    server.route("GET", kClosePath, Reply::json(envelope(0)));
    freshManager();
  }
  ~PhotoSearchRecordsOverLoopback() override {
    ServiceHooks::setToastPresenter(nullptr);
    freshManager();
  }

  // The shared manager as a fresh installation's launch finds it, whatever
  // an earlier test left: no records (nor their file), no messages, no poll.
  static void freshManager() {
    auto manager = QKOCRMessageManager::sharedManager();
    manager->stopPollingForTesting();
    manager->setRecordIDsForTesting({}, {});
    manager->setMessagesForTesting({});
    std::filesystem::remove(QKOCRMessageManager::recordIDsFilePath());
  }

  // Every later poll lists one message for each of these records.
  void answerPolls(const std::vector<std::string>& recordIds) {
    Value msgs = Value::array();
    for (const auto& id : recordIds) {
      msgs.push_back({{"recordId", id}, {"submitTime", 1.7e12}, {"timeString", "刚刚"}, {"rcmmSuccess", true},
                      {"imgUrl", kPicUrl}});
    }
    server.route("POST", kPollPath, Reply::json(envelope(0, {{"msgs", msgs}})));
  }
  void answerRecord(const std::string& recordId) {
    server.route("POST", kRecordPath, Reply::json(envelope(0, {{"photographRecordId", recordId}})));
  }

  std::size_t polls() const { return server.requestsTo(kPollPath).size(); }
  // Waits until the server has seen `count` polls in all, then until the
  // last one's reply has been handled on the main loop.
  bool waitForPolls(std::size_t count) {
    if (!waitFor([&] { return polls() >= count; })) return false;
    return settleNetwork() && polls() == count;
  }
  static std::size_t vibrations() {
    const auto sounds = DeviceFacts::sharedFacts()->playedSystemSoundsForTesting();
    return static_cast<std::size_t>(std::count(sounds.begin(), sounds.end(), DeviceFacts::kVibrateSystemSoundID));
  }

  std::shared_ptr<std::vector<std::string>> toasts = std::make_shared<std::vector<std::string>>();
};

}  // namespace kelvo::testing
