// A supplement to one's own question that failed to send: text, picture,
// the address of a picture already uploaded and the question's id. Value
// object held by std::shared_ptr; main thread.
#pragma once

#include <optional>
#include <string>

#include "qa/draft/PictureDraft.h"

namespace kelvo {

class SupplyDraft : public PictureDraft {
 public:
  std::optional<std::string> imgUrl;
  std::optional<std::string> qId;
};

}  // namespace kelvo
