// One supplement that the asker added to a question: its server id, its
// text and picture, its status. A plain value object held by std::shared_ptr
// by its question's list; it does not keep its question alive. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UserQuestion;
class UserTalking;

class SupplyQuestion : public KVCObject {
 public:
  // Registers the class and its parts with the class registry; once.
  static void registerClass();

  SupplyQuestion();
  ~SupplyQuestion() override;

  // The server's supplement id; 0 until posted.
  std::int64_t supplyId = 0;
  // Text and picture of the supplement.
  std::shared_ptr<UserTalking> content;
  // The supplement's status as the server sends it.
  std::int64_t state = 0;
  // The question the supplement belongs to; not retained (the question holds
  // its supplements), so it expires with the question.
  std::weak_ptr<UserQuestion> question;
};

}  // namespace kelvo
