// The logged-in user's unread message counts per message-box module, as the
// reminder counts reply carries them. A plain value held by std::shared_ptr
// by whoever decodes or shows the counts. Main thread.
#pragma once

#include <cstdint>

namespace kelvo {

class MessageCnt {
 public:
  std::int64_t questionMsgCnt = 0;   // module 1, replies
  std::int64_t systemMsgCnt = 0;     // module 3
  std::int64_t bestMsgCnt = 0;       // module 4
  std::int64_t discussMsgCnt = 0;    // module 5
  std::int64_t askHelpMsgCnt = 0;    // module 6
  std::int64_t adoptMsgCnt = 0;      // module 7
  std::int64_t communityMsgCnt = 0;  // module 8

  // The count of a module (1, 3 to 8); null for a module without one.
  std::int64_t* countOfModule(std::int64_t moduleId);
  const std::int64_t* countOfModule(std::int64_t moduleId) const;
  // The sum of the counts whose notification switch is on
  // (MessageSwitchManager): best answers and ask-help never count.
  std::int64_t getTotalCnt() const;
};

}  // namespace kelvo
