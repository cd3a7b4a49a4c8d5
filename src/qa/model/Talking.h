// The written content that every kind of question and answer content shares.
// A plain value object held by std::shared_ptr by the question, answer and
// draft models; main thread.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Talking : public KVCObject {
 public:
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  Talking();
  ~Talking() override;

  // The written content; nullopt when none was given.
  std::optional<std::string> text;
};

}  // namespace kelvo
