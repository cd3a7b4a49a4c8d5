// The app's version and two buttons to the product's Sina and Tencent Weibo
// pages (configured in the bundle's information list). A hidden spot shows
// the request pipeline's traffic totals in a panel and turns the meter's
// per-request log on for the rest of the process; each further tap stacks
// another panel with fresh figures. Made from its interface file
// "AboutViewController" and pushed by the settings home. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;
class UIGestureRecognizer;
class UILabel;

class AboutViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "AboutViewController";
  static constexpr const char* kTitle = "关于";
  static constexpr const char* kSinaPageKey = "KelvoSinaWeiboPageURL";
  static constexpr const char* kTencentPageKey = "KelvoTencentWeiboPageURL";

  AboutViewController();
  ~AboutViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void tap(UIGestureRecognizer& recognizer);
  void weiboBtnCallback(UIControl& sender);
  void handleBack(UIControl& sender);

  // Bytes as megabytes with three decimals ("1.500").
  static std::string megabytes(std::int64_t bytes);

  const std::shared_ptr<UILabel>& versionLabel() const { return versionLabel_; }
  const std::shared_ptr<UILabel>& labelKXVersion() const { return labelKXVersion_; }
  const std::shared_ptr<UIView>& hiddenSpot() const { return hiddenSpot_; }
  const std::shared_ptr<UIButton>& sinaButton() const { return sinaButton_; }
  const std::shared_ptr<UIButton>& tencentButton() const { return tencentButton_; }

 private:
  friend struct AboutInterfaceBuilder;

  std::shared_ptr<UILabel> versionLabel_;
  std::shared_ptr<UILabel> labelKXVersion_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UIView> hiddenSpot_;
  std::shared_ptr<UIButton> sinaButton_;
  std::shared_ptr<UIButton> tencentButton_;
};

}  // namespace kelvo
