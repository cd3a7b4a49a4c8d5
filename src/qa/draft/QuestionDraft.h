// The asking composer's draft: text, picture, the question's subject and
// the subject picked in the composer's chooser. The reward is carried in
// memory only. Value object held by std::shared_ptr; main thread.
#pragma once

#include <memory>

#include "qa/draft/PictureDraft.h"

namespace kelvo {

class Subject;
class UserMoney;

class QuestionDraft : public PictureDraft {
 public:
  std::shared_ptr<UserMoney> rewardMoney;
  std::shared_ptr<Subject> subject;
  std::shared_ptr<Subject> forwardSubject;
};

}  // namespace kelvo
