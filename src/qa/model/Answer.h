// The base of every answer, to a user's question or to a question-bank
// question: its server id. A plain value object held by std::shared_ptr;
// main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Answer : public KVCObject {
 public:
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  Answer();
  ~Answer() override;

  // The server's answer id; 0 until the server has assigned one.
  std::int64_t answerId = 0;
};

}  // namespace kelvo
