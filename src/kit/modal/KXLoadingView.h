// The modal waiting view: a dark rounded box with a spinner and a short
// title in the middle of a faintly dimmed screen, in a window of its own at
// alert level, so that the screen takes no touches while it is up. The
// loading stack (KXLoadingViewManager) holds it while it is open and keeps
// only the newest visible. Single use: dismissing it as the visible view
// lets its window go, and it cannot show again; make a new one for every
// wait. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

template <typename T>
class KXModalStack;
class UIActivityIndicatorView;
class UILabel;
class UITapGestureRecognizer;

class KXLoadingView : public UIView {
 public:
  using CancelBlock = std::function<void()>;

  static constexpr const char* kDefaultTitle = "请等待一下下";

  // The view with its title; an empty title stands for the default one.
  static std::shared_ptr<KXLoadingView> initWithTitle(const std::string& title);
  // The view without a title label. It always takes the main screen's
  // bounds, whatever `frame` says.
  static std::shared_ptr<KXLoadingView> create(CGRect frame = CGRectZero);
  // Names the cancel tap for the hooks; once at start-up.
  static void registerActions();

  ~KXLoadingView() override;

  // Replaces the title's text; empty sets the default title.
  void setLoadingTitle(const std::string& title);

  // Opens the view over whatever shows.
  void show();
  // Closes it; nothing when it is not open.
  void dismiss();
  // Whether the loading stack holds it.
  bool isVisible() const;

  // On: a tap anywhere runs `block` once and closes the view. Off (the
  // default): taps do nothing, and the block is dropped.
  void enableCancel(bool enable, CancelBlock block);

  // The view's own window (full screen, alert level); null once it has
  // closed as the visible view.
  const std::shared_ptr<UIWindow>& loadingWindow() const { return window_; }
  // The box.
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<UIActivityIndicatorView>& assView() const { return assView_; }
  // Null for a view made without a title.
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UITapGestureRecognizer>& cancelGestureRecognizer() const { return cancelTap_; }
  const CancelBlock& didCancelBlock() const { return didCancelBlock_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  friend class KXModalStack<KXLoadingView>;

  // The tap's action: the cancel block, then dismiss.
  void handleCancel(UITapGestureRecognizer& recognizer);
  // Into the window, which becomes key and visible; the spinner starts.
  void makeShow();
  // Window hidden, the view taken out, the window let go, spinner stopped.
  void makeDismiss();

  // For the stack (see KXModalStack). The view lies in its window only
  // while the stack holds it, so the two never keep each other alive.
  void hideBehind();
  void showOnTop() { makeShow(); }
  void closeOnTop(bool /*last*/) { makeDismiss(); }
  void leaveHidden();

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIActivityIndicatorView> assView_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UITapGestureRecognizer> cancelTap_;
  CancelBlock didCancelBlock_;
};

}  // namespace kelvo
