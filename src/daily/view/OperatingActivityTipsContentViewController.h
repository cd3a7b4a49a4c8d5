// The activity tips pop-up: asks the operating service for the activity's
// tips ("请稍候" meanwhile), fades in with the server's title, text and button
// in the server's colours, and on confirm opens the activity page on the
// app's main navigation for a signed-in user (others get the tips' toast and
// the login flow over the pop-up). A failed request offers "取消" and "重试".
// Made from its interface file "OperatingActivityTipsContentViewController"
// by its window. Main thread.
#pragma once

#include <memory>

#include "account/activity/OperatingServiceDelegates.h"
#include "platform/uikit/UIView.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class KXLoadingView;
class OperatingActivityTipsConfig;
class OperatingActivityTipsContentViewController;
class UIButton;
class UIControl;
class UILabel;
class UINavigationController;
class UITextView;

// The pop-up's view: a centred panel with the title, the scrolling text and
// the two buttons over a dimmed screen.
class OperatingActivityTipsContentView : public UIView {
 public:
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UITextView> textViewContent;
  std::shared_ptr<UIButton> buttonConfirm;
  std::shared_ptr<UIButton> buttonClose;
};

class OperatingActivityTipsContentViewControllerDelegate {
 public:
  virtual ~OperatingActivityTipsContentViewControllerDelegate() = default;
  virtual void operatingActivityTipsContentViewControllerShouldDismiss(
      OperatingActivityTipsContentViewController& controller) = 0;
};

class OperatingActivityTipsContentViewController : public UIViewController,
                                                   public LoginNavigationControllerDelegate,
                                                   public GetActivityTipsConfigDelegate {
 public:
  static constexpr const char* kName = "OperatingActivityTipsContentViewController";
  static constexpr const char* kLoadingTitle = "请稍候";
  static constexpr const char* kFailureTitle = "网络又调皮了，请检查网络设置后重试哦~";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kRetryTitle = "重试";
  static constexpr const char* kCloseTitle = "关闭";
  static constexpr double kFadeSeconds = 0.3;

  // From the interface file.
  static std::shared_ptr<OperatingActivityTipsContentViewController> create();
  ~OperatingActivityTipsContentViewController() override;
  // Registers the interface file.
  static void registerNib();

  std::shared_ptr<OperatingActivityTipsContentViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<OperatingActivityTipsContentViewControllerDelegate>& delegate) {
    delegate_ = delegate;
  }
  std::shared_ptr<UINavigationController> globalNavigationController() const {
    return globalNavigationController_.lock();
  }
  void setGlobalNavigationController(const std::shared_ptr<UINavigationController>& navigation) {
    globalNavigationController_ = navigation;
  }
  const std::shared_ptr<OperatingActivityTipsConfig>& tipsConfig() const { return tipsConfig_; }
  std::shared_ptr<KXLoadingView> loadingView() const { return loadingView_.lock(); }
  OperatingActivityTipsContentView& contentView() const;

  void viewDidLoad() override;
  void start();
  void initializeViewData();
  void actionButtonConfirm(UIControl& sender);
  void actionButtonClose(UIControl& sender);
  void jumpToLogin();

  void didGetActivityTipsConfigSuccess(const std::shared_ptr<OperatingActivityTipsConfig>& config) override;
  void didGetActivityTipsConfigFail(const std::shared_ptr<ServiceResultObject>& result) override;
  void loginNavigationControllerWillDismiss(LoginNavigationController&) override {}

  OperatingActivityTipsContentViewController();

 private:
  void askToDismiss();
  void closeLoading();

  std::weak_ptr<OperatingActivityTipsContentViewControllerDelegate> delegate_;
  std::weak_ptr<UINavigationController> globalNavigationController_;
  std::weak_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<OperatingActivityTipsConfig> tipsConfig_;
};

}  // namespace kelvo
