// The base of every question, asked by a user or taken from the question
// bank: its server id and its kind. A plain value object held by
// std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Question : public KVCObject {
 public:
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  Question();
  ~Question() override;

  // The server's question id; nullopt until the server has assigned one.
  std::optional<std::string> questionId;
  // The kind of question: 1 ordinary, 2 teacher (paid), 3 a photo-search
  // record in the user's own list.
  std::int64_t type = 0;
};

}  // namespace kelvo
