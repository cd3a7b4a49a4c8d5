// The page of a finished photo-search recommendation in the in-app
// browser, titled "Kelvito推荐". Swiping back is off while it shows, so that
// the page's own horizontal gestures keep working. Opened by its address
// (initWithTargetURL:) when a new question's recognition finishes, and from
// the reply messages. Main thread.
#pragma once

#include <string>

#include "web/screen/WapBrowserViewController.h"

namespace kelvo {

class OCRAnswerViewController : public WapBrowserViewController {
 public:
  static constexpr const char* kName = "OCRAnswerViewController";
  static constexpr const char* kTitle = "Kelvito推荐";

  explicit OCRAnswerViewController(std::string targetURL = {});
  ~OCRAnswerViewController() override;
  // Registers the screen ("initWithTargetURL:").
  static void registerClass();
  // A command link without arguments opens the page with no address rather
  // than one named after the class.
  static std::string getInitSelector() { return "initWithTargetURL:"; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
};

}  // namespace kelvo
