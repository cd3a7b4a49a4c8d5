// The caller of a questionnaire request: hears success (code 0) or failure,
// once per reply. Held weakly by CommonService; main thread.
#pragma once

#include <memory>

namespace kelvo {

class Questionaire;
class ServiceResultObject;

class GetQuestionaireDelegate {
 public:
  virtual ~GetQuestionaireDelegate() = default;

  virtual void didGetQuestionaireSuccess(const std::shared_ptr<Questionaire>& questionaire) = 0;
  virtual void didGetQuestionaireFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
