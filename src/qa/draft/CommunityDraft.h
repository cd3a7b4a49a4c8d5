// The community posting composer's draft: text, picture, board and grade.
// Value object held by std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "qa/draft/PictureDraft.h"

namespace kelvo {

class CommunityDraft : public PictureDraft {
 public:
  std::optional<std::int64_t> blockId;
  std::optional<std::int64_t> gradeId;
};

}  // namespace kelvo
