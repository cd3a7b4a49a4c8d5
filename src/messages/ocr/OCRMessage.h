// One photo-search result message: the server has finished recognising the
// photo of a record and says whether it found answers. Made by the mapper
// ("getOCRMessageList") for each poll of the record manager, which keeps the
// list of the last poll; the message list shows them. A plain model held by
// std::shared_ptr; main thread.
#pragma once

#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class OCRMessage : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // The photo-search record the result belongs to; "" when the reply had none.
  std::string recordId;
  // When the photo was submitted, as the server sends it.
  double submitTime = 0;
  // That time as display text.
  std::string timeString;
  // The search found recommended answers.
  bool rcmmSuccess = false;
  // Address of the photographed picture.
  std::string imgUrl;
};

}  // namespace kelvo
