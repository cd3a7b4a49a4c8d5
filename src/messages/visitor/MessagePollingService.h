// Fetches the system notices the server broadcasts to logged-out clients
// ("mobile/lunxun.json"), keeps the last reply and the date text each
// broadcast was first shown with in the Documents folder, and gives every
// broadcast its display type. Each file is replaced whole by a rename, never
// deleted first, so a process ended mid-write keeps the previous file.
// Process-wide singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class BroadcastMessage;
class ServiceResultObject;

class MessagePollingService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/lunxun.json";
  static constexpr const char* kMappingName = "getBroadcastMessageList";
  // Where the reply lists the broadcasts.
  static constexpr const char* kListPath = "result.value.msgMms";
  // The files under Documents: the last reply's bytes (JSON despite the
  // name), and message id ("%li") to date text.
  static constexpr const char* kMessagesFile = "visitorMessages.plist";
  static constexpr const char* kMessageTimesFile = "visitorMessagesTime.plist";

  using Broadcasts = std::vector<std::shared_ptr<BroadcastMessage>>;
  // Called once on the main thread: the broadcasts, or nullopt on failure
  // (and for a success without the list: -2049, nothing stored).
  using BroadcastsBlock =
      std::function<void(const std::optional<Broadcasts>& broadcasts, const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<MessagePollingService> getInstance();
  ~MessagePollingService() override;

  // GET with "timestamp" only when `timestamp` is 1 or more.
  void startPollingMessage(std::int64_t timestamp, const std::shared_ptr<void>& object, BroadcastsBlock block);
  void stopPollingMessage(const void* object);

  // The broadcasts of the stored reply, with their display types and date
  // texts; nullopt when the file is missing or unreadable.
  std::optional<Broadcasts> getLocalMessage();
  // The stored date texts; nullopt when the file is missing or unreadable.
  std::optional<Value> getLocalMessageTime() const;
  void saveLocalMessage(const Bytes& data) const;
  void saveLocalMessageTime(const Value& times) const;
  void setSystemDisplayType(const Broadcasts& broadcasts) const;
  // Gives each broadcast the date text it got when first seen, or, for one
  // not seen yet, the month and day of its begin time (then stored).
  void setSubmitTime(const Broadcasts& broadcasts) const;

  static std::string filePath(const char* name);

 private:
  MessagePollingService();

  // Decodes a parsed reply: display types and date texts included.
  Broadcasts broadcastsOf(const Value& json) const;
};

}  // namespace kelvo
