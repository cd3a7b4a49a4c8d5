// The full-screen answer pager over a photo-search result screen: it slides
// the answer pages up over a blurred snapshot of the screen (0.3 s), pages
// between the answers with a numbered indicator, collects and uncollects
// the answer shown (logging in first when needed), and, for a record not
// yet treated, offers adopting and asking others in a bottom bar; those two
// only post notifications for the result screen. A child of the result
// screen, made and kept by the preview list (its delegate, not retained).
// The collected state lives in the question models shared with the result
// screen and the list. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWebViewDelegate.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"
#include "social/UserShareObject.h"

namespace kelvo {

class KXLoadingView;
class OCRAnswerDetailContentView;
class OCRDetailFullScreenContentView;
class OCRDetailFullScreenShowControllerDelegate;
class ServiceResultObject;
class UIButton;
class UIControl;
class UIImage;
class UIImageView;

class OCRDetailFullScreenShowController : public UIViewController,
                                          public LoginNavigationControllerDelegate,
                                          public UIWebViewDelegate {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  using ContentViews = std::vector<std::shared_ptr<OCRAnswerDetailContentView>>;

  static constexpr double kAnimationSeconds = 0.3;
  static constexpr CGFloat kStatusBarHeight = 20;
  static constexpr CGFloat kTitleBarHeight = 44;
  static constexpr CGFloat kBottomBarHeight = 60;
  static constexpr CGFloat kBlurRadius = 2;
  static constexpr CGFloat kBlurSaturation = 1.8;
  // Pixels per point of the snapshot behind the pager. The blur keeps no
  // detail finer than a few points, so the screen is drawn straight at this
  // small scale: the snapshot holds all the blur keeps, in a fraction of the
  // screen's pixels, and the blur works on that fraction.
  static constexpr CGFloat kBackgroundScale = 1;
  static constexpr const char* kCollectTitle = "收藏";
  static constexpr const char* kUncollectTitle = "取消收藏";
  static constexpr const char* kAdoptTitle = "采纳答案";
  static constexpr const char* kAskTitle = "问学霸";
  static constexpr const char* kShareTitle = "分享";
  static constexpr const char* kLoginFirstText = "请先登录哦！";
  static constexpr const char* kMissingIdTitle = "问题ID为空！";
  static constexpr const char* kMissingIdButton = "我错了";
  static constexpr const char* kFailureButton = "好的";
  static constexpr const char* kCollectedText = "题目已被收藏到个人中心";
  static constexpr const char* kUncollectedText = "题目已取消收藏";
  // The share payload.
  static constexpr std::int32_t kShareSource = 17;
  static constexpr std::int32_t kShareCategory = 4;
  static constexpr const char* kSharePagePath = "jst/sysQa?qId=%@&type=%ld";
  static constexpr const char* kShareSentence = "快看，我在Kelvo轻轻地拍摄了一道题，马上搜出了答案。";
  static constexpr const char* kShareTitleText = "Kelvo作业";
  static constexpr const char* kShareImageName = "image_share_icon.png";

  static std::shared_ptr<OCRDetailFullScreenShowController> init();
  ~OCRDetailFullScreenShowController() override;

  std::shared_ptr<OCRDetailFullScreenShowControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<OCRDetailFullScreenShowControllerDelegate>& delegate) { delegate_ = delegate; }
  // The preview list's array of answer pages (HTML), read when the view is
  // built; the pager makes its own pages of them as it moves.
  void setContents(std::shared_ptr<const std::vector<std::string>> contents) { contents_ = std::move(contents); }
  const std::vector<std::shared_ptr<KVCObject>>& results() const { return results_; }
  void setResults(std::vector<std::shared_ptr<KVCObject>> results) { results_ = std::move(results); }
  bool isHadAdopted() const { return isHadAdopted_; }

  // Opens the pager on `page` (the view is already on the result screen).
  void showDetailViewWithPage(std::int64_t page);
  // Reports the page shown and closes.
  void dismiss();
  // The adopted state: the bottom bar goes (or is never built).
  void adoptEvtHappen();
  // The collect button's title and action for the answer shown.
  void updateCollectButton();

  // The answer on the current page.
  bool currentQuestionIscollected() const;
  void setCurrentQuestionIscollected(bool collected);
  std::optional<std::string> currentQuestionId() const;
  std::int64_t currentQuestionType() const;

  // Actions.
  void onClickCollect(UIControl& sender);
  void onClickUncollect(UIControl& sender);
  void onClickAdopt(UIControl& sender);
  void onClickAsk(UIControl& sender);
  void onClickShare(UIControl& sender);
  // What the share action hands the share panel for target `shareType`.
  UserShareObject sharePayload(std::int32_t shareType) const;
  static constexpr const char* kSharePanelScreen = "SoftwareShareViewController";

  // Views (null until the view is built; buttomView also when adopted).
  const std::shared_ptr<UIView>& titleView() const { return titleView_; }
  const std::shared_ptr<UIView>& buttomView() const { return buttomView_; }
  const std::shared_ptr<UIImageView>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
  // Keeps the snapshot and shows its blurred version behind the pager.
  void setBackgroundImage(std::shared_ptr<UIImage> image);
  // The two steps of the background: the snapshot of the screen under the
  // pager (at kBackgroundScale), and its blurred version.
  static std::shared_ptr<UIImage> backgroundSnapshot(const std::shared_ptr<UIView>& screen);
  static std::shared_ptr<UIImage> blurredBackground(const UIImage& snapshot);
  const std::shared_ptr<UIButton>& rightButton() const { return rightButton_; }
  const std::shared_ptr<UIButton>& shareButton() const { return shareButton_; }
  const std::shared_ptr<OCRDetailFullScreenContentView>& contentView() const { return contentView_; }
  CGRect originalFrame() const { return originalFrame_; }
  CGRect contentFrame() const { return contentFrame_; }

  void loadView() override;
  void viewDidLoad() override;

  // LoginNavigationControllerDelegate: after a login the collect button's
  // tap fires again.
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;
  using LoginNavigationControllerDelegate::loginNavigationControllerWillDismiss;
  // UIWebViewDelegate of the shown pages.
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  using UIWebViewDelegate::webView;

 private:
  std::shared_ptr<KVCObject> currentQuestion() const;
  // Collects (true) or uncollects the answer shown.
  void changeCollection(bool collect);
  void collectionReplied(bool collect, const std::shared_ptr<ServiceResultObject>& result);
  void presentLogin();
  std::shared_ptr<OCRDetailFullScreenShowController> selfShared();

  std::weak_ptr<OCRDetailFullScreenShowControllerDelegate> delegate_;
  std::shared_ptr<const std::vector<std::string>> contents_;
  std::vector<std::shared_ptr<KVCObject>> results_;
  bool isHadAdopted_ = false;
  std::shared_ptr<UIView> titleView_;
  std::shared_ptr<UIView> buttomView_;
  std::shared_ptr<UIImageView> backgroundView_;
  std::shared_ptr<UIImage> backgroundImage_;
  std::shared_ptr<UIButton> rightButton_;
  std::shared_ptr<UIButton> shareButton_;
  std::shared_ptr<OCRDetailFullScreenContentView> contentView_;
  std::shared_ptr<KXLoadingView> loadingView_;
  CGRect originalFrame_ = CGRectZero;
  CGRect contentFrame_ = CGRectZero;
};

}  // namespace kelvo
