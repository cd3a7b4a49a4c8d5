#include "photosearch/result/PhotoSearchResultRegistration.h"

#include "photosearch/result/OCRAnswersCell.h"
#include "photosearch/result/OCRHistoryAnswersCell.h"
#include "photosearch/result/OCRLoadingCell.h"
#include "photosearch/result/OCRNetErrorCell.h"
#include "photosearch/result/OCRNoAnswerCell.h"
#include "photosearch/result/OCRWaitingCell.h"

namespace kelvo {

void registerPhotoSearchResultViews() {
  OCRWaitingCell::registerNib();
  OCRLoadingCell::registerNib();
  OCRNoAnswerCell::registerNib();
  OCRAnswersCell::registerNib();
  OCRHistoryAnswersCell::registerNib();
  OCRNetErrorCell::registerNib();
}

}  // namespace kelvo
