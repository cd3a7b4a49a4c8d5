// The user's questionnaire state as the server reports it. A plain value
// object, made by the common services' network side and handed to the
// questionnaire delegate (std::shared_ptr); main thread.
#pragma once

namespace kelvo {

class Questionaire {
 public:
  bool hasDoneResearch = false;
  bool isChargeOnline = false;
};

}  // namespace kelvo
