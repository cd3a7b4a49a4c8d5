/*
 * Makes the result screen for a freshly taken photo through the screen table's
 * "initWithRicherPhotoSource:" initializer, keeping the photo it was given; its interface file
 * shows only the title.
 */
#include "photosearch/screen/OCRPostQuestionViewController.h"

#include "capture/model/RicherPhotoSource.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "OCRPostQuestionViewController";

}  // namespace

OCRPostQuestionViewController::OCRPostQuestionViewController(std::shared_ptr<RicherPhotoSource> photo)
    : BaseViewController(kName), photo_(std::move(photo)) {}

void OCRPostQuestionViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<OCRPostQuestionViewController, BaseViewController>(kName).initializer(
      "initWithRicherPhotoSource:", [](std::shared_ptr<RicherPhotoSource> photo) {
        // The photo goes straight to the constructor, so whatever the opener passes, null
        // included, is what the screen stores.
        return std::make_shared<OCRPostQuestionViewController>(std::move(photo));
      });
}

}  // namespace kelvo
