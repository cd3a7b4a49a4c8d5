// What every list of the message box shares: one interface file
// ("BaseMessageViewController") with the title, the empty-list panel and its
// text, both read from the bundle list "MessageViewControllers" by the
// screen's class name. Each module's list is a subclass registered under its
// own name (ModuleMessageLists.h), made with this interface file by the
// message centre and by the push handler. For now a list shows its empty
// panel: the pages, cells and taps come with the lists' own work. Main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UILabel;
class UIView;

class BaseMessageViewController : public BaseViewController {
 public:
  static constexpr const char* kNibName = "BaseMessageViewController";

  // initWithNibName:bundle:; every list is made with kNibName.
  explicit BaseMessageViewController(std::string nibName = kNibName);
  // Registers the interface file (the lists register themselves, by name).
  static void registerNib();

  void viewDidLoad() override;

  const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }
  const std::shared_ptr<UILabel>& labelTips() const { return labelTips_; }
  const std::shared_ptr<UIView>& viewTips() const { return viewTips_; }
  void setOutlets(std::shared_ptr<UILabel> labelTitle, std::shared_ptr<UIView> viewTips,
                  std::shared_ptr<UILabel> labelTips);

 private:
  std::shared_ptr<UILabel> labelTitle_;
  std::shared_ptr<UIView> viewTips_;
  std::shared_ptr<UILabel> labelTips_;
};

}  // namespace kelvo
