#include "photosearch/screen/PhotoSearchScreensRegistration.h"

#include "photosearch/screen/OCRHistoryViewController.h"
#include "photosearch/screen/OCRPostQuestionViewController.h"
#include "photosearch/search/SearchInputViewController.h"

namespace kelvo {

void registerPhotoSearchScreens() {
  SearchInputViewController::registerClass();
  OCRHistoryViewController::registerClass();
  OCRPostQuestionViewController::registerClass();
}

}  // namespace kelvo
