// The visitor's broadcast files in the Documents folder, for the tests of
// the counts and of the broadcasts: their paths, and a clean start.
#pragma once

#include <string>

#include "messages/visitor/MessagePollingService.h"
#include "messages/visitor/VisitorMessageManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace kelvo::testing {

inline const char* const kVisitorFiles[] = {MessagePollingService::kMessagesFile,
                                            MessagePollingService::kMessageTimesFile,
                                            VisitorMessageManager::kReadIdsFile};

inline void removeVisitorFiles() {
  // A file that is not there is what is wanted.
  for (const char* name : kVisitorFiles) (void)Files::remove(MessagePollingService::filePath(name));
}

// A broadcast as the server sends it; noon UTC days, so that its month and
// day read the same in any time zone within eleven hours of UTC.
inline Value broadcastRecord(long long id, long long beginMillis, const std::string& title = "系统公告") {
  return {{"msgId", id},          {"msgTypeId", 1},
          {"msgTitle", title},    {"msgSendTime", beginMillis / 1000},
          {"beginTime", beginMillis}, {"expireTime", beginMillis + 86400000LL},
          {"mapMsg", {{"content", "内容&lt;" + std::to_string(id) + "&gt;"}, {"sort", 0}}}};
}

// 2026-01-05 and 2026-02-07, 12:00 UTC, in milliseconds.
inline constexpr long long kJanuaryFifth = 1767614400000LL;
inline constexpr long long kFebruarySeventh = 1770465600000LL;

}  // namespace kelvo::testing
