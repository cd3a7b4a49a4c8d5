// The registration screen of the login flow: the phone page and the
// account-number page under two tabs with a sliding green bar, one page
// shown at a time. It watches the pages' reports: a registered account is
// logged in at once and closes the whole login flow; a page asking for the
// other page or for the login screen is obeyed. Pushed from the login and
// quick login screens; its interface file "NormalRegisterViewController" is
// built in code. Main thread.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/uikit/UIScrollView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXNaviView;
class PhoneRegisterViewController;
class RegisterUserObject;
class TalletRegisterViewController;
class UIButton;
class UIControl;
class UIView;
struct KeyValueChange;

class NormalRegisterViewController : public BaseViewController, public UIScrollViewDelegate {
 public:
  static constexpr const char* kName = "NormalRegisterViewController";
  static constexpr const char* kTitle = "帐号注册";
  static constexpr const char* kEventId = "1806";
  static constexpr std::int64_t kPhoneTab = 100;
  static constexpr std::int64_t kTalletTab = 101;
  static constexpr double kBarSeconds = 0.3;
  // No page shown yet: the first page change always applies.
  static constexpr std::uint64_t kNoPage = std::numeric_limits<std::uint64_t>::max();

  NormalRegisterViewController();
  ~NormalRegisterViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Tabs: shows the page numbered by the tag minus 100.
  void onButtonItem(UIControl& sender);
  void backToLast(UIControl& sender);
  // 0 the phone page, 1 the account-number page.
  void didPageChange(std::uint64_t page);

  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  // The pages' reports.
  void observeValueForKeyPath(const KeyValueChange& change);

  std::uint64_t currentPage() const { return currentPage_; }
  const std::shared_ptr<PhoneRegisterViewController>& phoneRegisterViewController() const { return phonePage_; }
  const std::shared_ptr<TalletRegisterViewController>& talletRegisterViewController() const { return talletPage_; }
  const std::vector<std::shared_ptr<BaseViewController>>& viewControllers() const { return viewControllers_; }
  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UIView>& viewGreenBar() const { return viewGreenBar_; }
  const std::shared_ptr<UIView>& swipingView() const { return swipingView_; }
  std::shared_ptr<UIButton> tabButton(std::int64_t tag) const;

 private:
  friend struct NormalRegisterInterfaceBuilder;
  void updateButtons(std::uint64_t page);
  void updateGreenBar(std::uint64_t page);
  void updateScrollView(std::uint64_t page);
  void pageShown(std::uint64_t page);
  void loginRegisteredUser(const std::shared_ptr<RegisterUserObject>& registered);

  std::shared_ptr<UIView> mainView_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIView> viewGreenBar_;
  std::shared_ptr<UIView> swipingView_;
  std::shared_ptr<KXNaviView> naviView_;
  std::shared_ptr<PhoneRegisterViewController> phonePage_;
  std::shared_ptr<TalletRegisterViewController> talletPage_;
  std::vector<std::shared_ptr<BaseViewController>> viewControllers_;
  std::uint64_t currentPage_ = kNoPage;
  bool observing_ = false;
};

}  // namespace kelvo
