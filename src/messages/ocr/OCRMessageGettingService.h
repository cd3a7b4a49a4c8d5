// Fetches the photo-search result messages ("mobile/pmsgs.json"): of the
// given records while logged out, of the user's records when no ids are
// given. Used by the photo-search record manager's poll. Process-wide
// singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class OCRMessage;
class ServiceResultObject;

class OCRMessageGettingService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/pmsgs.json";
  // The mapping configuration of the reply, and where the reply lists the
  // messages.
  static constexpr const char* kMappingName = "getOCRMessageList";
  static constexpr const char* kListPath = "result.value.msgs";

  // Called once on the main thread, unless the caller is gone or stopped its
  // request. The messages on success (code 0 or 1 with a list, maybe
  // empty); nullopt on failure, and with -2049 for a success whose list is
  // missing or not a list.
  using MessagesBlock = std::function<void(const std::optional<std::vector<std::shared_ptr<OCRMessage>>>& messages,
                                           const std::shared_ptr<ServiceResultObject>& result)>;

  // The messages of a reply as the mapping reads them; none for a reply it
  // refuses (logged).
  static std::vector<std::shared_ptr<OCRMessage>> messagesWithJSON(const Value& json);

  static std::shared_ptr<OCRMessageGettingService> getInstance();
  ~OCRMessageGettingService() override;

  // POSTs "offset" and "limit", and "recordIds" (the ids joined by "," in
  // order) only when `recordIds` is not empty.
  void startGetOCRMessages(const std::vector<std::string>& recordIds, std::int64_t offset, std::int64_t limit,
                           const std::shared_ptr<void>& object, MessagesBlock block);
  void stopGetOCRMessages(const void* object);

 private:
  OCRMessageGettingService();
};

}  // namespace kelvo
