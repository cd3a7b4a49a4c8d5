// The general web screen: a page address and a title. For now it keeps
// them and shows the title; loading the page comes with the hybrid page
// container.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UILabel;

class WapBrowserViewController : public BaseViewController {
 public:
  // initWithTargetURL:title:.
  WapBrowserViewController(std::string targetURL, std::string title);
  // Registers the screen and its interface file.
  static void registerClass();

  const std::string& targetURL() const { return targetURL_; }
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  void setTitleLabel(std::shared_ptr<UILabel> label) { titleLabel_ = std::move(label); }

  void viewDidLoad() override;

 private:
  std::string targetURL_;
  std::shared_ptr<UILabel> titleLabel_;
};

}  // namespace kelvo
