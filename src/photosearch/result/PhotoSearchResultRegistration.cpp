/*
 * Registers the result cells' interface files on their own, and the whole result feature on top of
 * that: the cells, the common result screen's interface file, the two result screens and the
 * action names of the preview list and the full-screen viewer.
 */
#include "photosearch/result/PhotoSearchResultRegistration.h"

#include "photosearch/result/OCRAnswersCell.h"
#include "photosearch/result/OCRDetailFullScreenShowController.h"
#include "photosearch/result/OCRHistoryAnswersCell.h"
#include "photosearch/result/OCRHistoryViewController.h"
#include "photosearch/result/OCRLoadingCell.h"
#include "photosearch/result/OCRNetErrorCell.h"
#include "photosearch/result/OCRNoAnswerCell.h"
#include "photosearch/result/OCRPostQuestionViewController.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "photosearch/result/OCRWaitingCell.h"
#include "photosearch/result/OcrResultViewController.h"

namespace kelvo {

void registerPhotoSearchResultViews() {
  OCRWaitingCell::registerNib();
  OCRLoadingCell::registerNib();
  OCRNoAnswerCell::registerNib();
  OCRAnswersCell::registerNib();
  OCRHistoryAnswersCell::registerNib();
  OCRNetErrorCell::registerNib();
}

// The cells are registered first, so this one call covers them as well as the screens.
void registerPhotoSearchResultScreens() {
  registerPhotoSearchResultViews();
  OcrResultViewController::registerNib();
  OCRPostQuestionViewController::registerClass();
  OCRHistoryViewController::registerClass();
  OCRResultPreviewListView::registerActions();
  OCRDetailFullScreenShowController::registerActions();
}

}  // namespace kelvo
