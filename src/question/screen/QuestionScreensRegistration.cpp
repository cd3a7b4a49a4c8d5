#include "question/screen/QuestionScreensRegistration.h"

#include "question/screen/AnswerViewController.h"

namespace kelvo {

void registerQuestionScreens() { AnswerViewController::registerClass(); }

}  // namespace kelvo
