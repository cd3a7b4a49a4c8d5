#include "question/QuestionRegistration.h"

#include "question/data/AnswerViewDataHandler.h"

namespace kelvo {

void registerQuestion() { AnswerViewDataHandler::registerClass(); }

}  // namespace kelvo
