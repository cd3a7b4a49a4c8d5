/*
 * Makes the history result screen from a record id through the screen table's "initWithRecordId:"
 * initializer, with an interface file that shows only the title.
 */
#include "photosearch/screen/OCRHistoryViewController.h"

#include <memory>

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "OCRHistoryViewController";

}  // namespace

OCRHistoryViewController::OCRHistoryViewController(std::string recordId)
    : BaseViewController(kName), recordId_(std::move(recordId)) {}

// The interface file and the screen class are both registered under kName, so opening by that name
// finds both.
void OCRHistoryViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<OCRHistoryViewController, BaseViewController>(kName).initializer(
      "initWithRecordId:", [](std::string recordId) { return std::make_shared<OCRHistoryViewController>(std::move(recordId)); });
}

}  // namespace kelvo
