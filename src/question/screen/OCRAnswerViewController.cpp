#include "question/screen/OCRAnswerViewController.h"

#include <utility>

#include "platform/uikit/UILabel.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

OCRAnswerViewController::OCRAnswerViewController(std::string targetURL)
    : WapBrowserViewController(std::move(targetURL), kTitle) {}

OCRAnswerViewController::~OCRAnswerViewController() = default;

void OCRAnswerViewController::registerClass() {
  ScreenTable::define<OCRAnswerViewController, WapBrowserViewController>(kName).initializer(
      "initWithTargetURL:", [](std::string targetURL) { return std::make_shared<OCRAnswerViewController>(std::move(targetURL)); });
}

void OCRAnswerViewController::viewDidLoad() {
  WapBrowserViewController::viewDidLoad();
  if (labelTitle()) labelTitle()->setText(kTitle);
}

void OCRAnswerViewController::viewDidAppear(bool animated) {
  WapBrowserViewController::viewDidAppear(animated);
  setSwipingReturnEnabled(false);
}

void OCRAnswerViewController::viewDidDisappear(bool animated) {
  WapBrowserViewController::viewDidDisappear(animated);
  setSwipingReturnEnabled(true);
}

}  // namespace kelvo
