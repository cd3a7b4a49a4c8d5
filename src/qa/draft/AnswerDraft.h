// An answer being written to one question, or one that failed to send:
// text, picture, the address of a picture already uploaded and the id of
// the question. Value object held by std::shared_ptr; main thread.
#pragma once

#include <optional>
#include <string>

#include "qa/draft/PictureDraft.h"

namespace kelvo {

class AnswerDraft : public PictureDraft {
 public:
  std::optional<std::string> imgUrl;
  std::optional<std::string> qId;
};

}  // namespace kelvo
