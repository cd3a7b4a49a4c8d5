// The modal waiting panel a screen puts over itself while a request runs:
// while shown it takes every touch in its frame and switches off swipe-back
// of the app's navigation stack. Three looks (styles): 0 a waiting alert,
// 1 a spinner on a dimmed background, 2 a turning picture. Made by its
// factories and held by the owning screen (std::shared_ptr), and by its
// superview while shown. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class LoadingView;
class UIActivityIndicatorView;
class UIAlertView;

// The owner of a panel: a view controller or a view (the class that also
// derives from this). Held weakly.
class LoadingViewDelegate {
 public:
  virtual ~LoadingViewDelegate() = default;
  // A tapped control's tag; the panel's own views have none that call it.
  virtual void loadingViewDidSelectedAtIndex(LoadingView& view, std::int64_t index) {
    (void)view;
    (void)index;
  }
};

class LoadingView : public UIView {
 public:
  enum Style : int { kStyleAlert = 0, kStyleDimmedSpinner = 1, kStyleTurningPicture = 2 };
  // The spinner (style 1) and the turning picture (style 2).
  static constexpr std::int64_t kItemTag = 10;
  static constexpr double kBackgroundAlpha = 0.7;
  // A view owner leaves this strip at the bottom of the screen usable.
  static constexpr CGFloat kViewOwnerBottomStrip = 50;
  static constexpr const char* kPanelPicture = "image_loading_panel.png";
  static constexpr const char* kArrowPicture = "image_loading_arraw.png";
  static constexpr const char* kRoundAnimation = "RoundAnimation";

  // loadingViewOnDelegate:withStyle: - a panel, not shown, over the
  // screen's bounds (50 points shorter when the owner is a view).
  static std::shared_ptr<LoadingView> loadingViewOnDelegate(const std::shared_ptr<LoadingViewDelegate>& delegate,
                                                            int style);
  // loadingViewWithFrame:onDelegate:style: - the same over `frame`, which a
  // view owner replaces by the shortened screen frame.
  static std::shared_ptr<LoadingView> loadingViewWithFrame(CGRect frame,
                                                           const std::shared_ptr<LoadingViewDelegate>& delegate,
                                                           int style);

  LoadingView();
  ~LoadingView() override;

  // Shows the panel; nothing while it shows.
  void startShow();
  // Hides it; nothing while hidden, so one dismiss ends any number of shows.
  void dismiss();
  bool isShowing() const { return isShowing_; }

  int style() const { return style_; }
  std::shared_ptr<LoadingViewDelegate> delegate() const { return delegate_.lock(); }
  const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<UIAlertView>& alertWaiting() const { return alertWaiting_; }
  const std::shared_ptr<UIActivityIndicatorView>& assView() const { return assView_; }

  // Forwards a control's tag to the delegate.
  void itemSelectCallback(std::int64_t tag);

  // Every touch inside the frame ends here and goes no further.
  std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  static std::shared_ptr<LoadingView> make(CGRect frame, const std::shared_ptr<LoadingViewDelegate>& delegate,
                                           int style);
  void buildStyle();
  void addSelfToSuper();
  void restoreSwipeBack();

  int style_ = kStyleAlert;
  bool isShowing_ = false;
  std::weak_ptr<LoadingViewDelegate> delegate_;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIAlertView> alertWaiting_;
  std::shared_ptr<UIActivityIndicatorView> assView_;
  // The swipe-back switch as it was before the panel showed.
  bool savedScrollPrevent_ = false;
};

}  // namespace kelvo
