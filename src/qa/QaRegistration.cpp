#include "qa/QaRegistration.h"

#include "qa/model/Discuss.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"

namespace kelvo {

void registerQa() {
  // Each registers the models it holds (talking, voice, user, subject,
  // supplements, praise) first.
  UserQuestion::registerClass();
  UserAnswer::registerClass();
  Discuss::registerClass();
  SystemQuestion::registerClass();
}

}  // namespace kelvo
