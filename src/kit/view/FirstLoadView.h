// The placeholder a list screen lays over its content while it fetches its
// first page: a grey spinner with a loading text; after a failure the
// failure text with a hint to tap, a tap anywhere then asking the screen
// (FirstLoadViewDelegate) to fetch again; hidden once the page has come.
// Held by its screen's view tree for the screen's lifetime; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class FirstLoadViewDelegate;
class UIActivityIndicatorView;
class UILabel;
class UITapGestureRecognizer;

class FirstLoadView : public UIView {
 public:
  static constexpr const char* kDefaultLoadingText = "努力加载中...";
  static constexpr const char* kDefaultFailureText = "网络又调皮了，请检查网络设置";
  static constexpr const char* kTryAgainText = "请轻触屏幕，重新加载";
  static constexpr std::int32_t kStateLoading = 0;
  static constexpr std::int32_t kStateFailed = 1;

  // The view at `frame`, following its superview's size, with all its parts
  // built but hidden: nothing shows until startLoading. An empty loading
  // text stands for the default.
  static std::shared_ptr<FirstLoadView> initWithLoadingText(const std::string& loadingText, CGRect frame);
  // Names the tap's action for the hooks; once at start-up.
  static void registerActions();

  // The bare view without any part.
  static std::shared_ptr<FirstLoadView> create(CGRect frame = CGRectZero) { return make<FirstLoadView>(frame); }

  void setDelegate(std::weak_ptr<FirstLoadViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Shows the view in the loading state.
  void startLoading();
  // The failed state with `detail`, or the default failure text when empty.
  void loadFailWithDetail(const std::string& detail);
  // Stops and hides the spinner and the loading text, and hides the view.
  void loadSuccess();
  bool isLoading() const { return loadState_ == kStateLoading; }

  // The colour of the three texts and of the spinner.
  void setLoadingColor(UIColor color);
  // 0 shows the spinner and the loading text, 1 the failure and the hint;
  // any other state is only kept.
  void setState(std::int32_t state);
  std::int32_t loadState() const { return loadState_; }

  // The tap's action: in the failed state, with a delegate, back to loading
  // and the delegate asked to reload; otherwise nothing.
  void tapToReload();

  const std::string& loadingText() const { return loadingText_; }
  const std::shared_ptr<UILabel>& labelLoading() const { return labelLoading_; }
  const std::shared_ptr<UILabel>& labelError() const { return labelError_; }
  const std::shared_ptr<UILabel>& labelTryAgain() const { return labelTryAgain_; }
  const std::shared_ptr<UIActivityIndicatorView>& activity() const { return activity_; }

 private:
  void buildParts();

  std::weak_ptr<FirstLoadViewDelegate> delegate_;
  std::string loadingText_ = kDefaultLoadingText;
  std::shared_ptr<UILabel> labelLoading_;
  std::shared_ptr<UILabel> labelError_;
  std::shared_ptr<UILabel> labelTryAgain_;
  std::shared_ptr<UIActivityIndicatorView> activity_;
  std::shared_ptr<UITapGestureRecognizer> tap_;
  std::int32_t loadState_ = kStateLoading;
};

}  // namespace kelvo
