#include "question/screen/QuestionScreensRegistration.h"

#include "question/cells/AnswerTableViewCell.h"
#include "question/cells/QuestionContentCell.h"
#include "question/cells/WebAnswerTableViewCell.h"
#include "question/guide/ImagePreViewGuideView.h"
#include "question/hints/NoneAnswerHintHandler.h"
#include "question/screen/AnswerViewController.h"

namespace kelvo {

void registerQuestionScreens() {
  AnswerViewController::registerClass();
  QuestionContentCell::registerNib();
  AnswerTableViewCell::registerNib();
  WebAnswerTableViewCell::registerNib();
  NoneAnswerHintHandler::registerNibs();
  ImagePreViewGuideView::registerNib();
}

}  // namespace kelvo
