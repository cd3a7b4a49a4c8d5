#include "question/screen/QuestionScreensRegistration.h"

#include "question/cells/AnswerLessOprTableViewCell.h"
#include "question/cells/AnswerTableViewCell.h"
#include "question/cells/QuestionContentCell.h"
#include "question/cells/WebAnswerTableViewCell.h"
#include "question/guide/ImagePreViewGuideView.h"
#include "question/hints/NoneAnswerHintHandler.h"
#include "question/ocr/OcrAnswerTableViewCell.h"
#include "question/ocr/OcrAnswerTopView.h"
#include "question/screen/AnswerLessOperationViewController.h"
#include "question/screen/AnswerViewController.h"
#include "question/screen/OCRAnswerViewController.h"

namespace kelvo {

void registerQuestionScreens() {
  AnswerViewController::registerClass();
  AnswerLessOperationViewController::registerClass();
  OCRAnswerViewController::registerClass();
  AnswerLessOprTableViewCell::registerNib();
  WebAnswerLessOprTableViewCell::registerNib();
  OcrAnswerTopView::registerNib();
  OcrAnswerTableViewCell::registerNib();
  QuestionContentCell::registerNib();
  AnswerTableViewCell::registerNib();
  WebAnswerTableViewCell::registerNib();
  NoneAnswerHintHandler::registerNibs();
  ImagePreViewGuideView::registerNib();
}

}  // namespace kelvo
