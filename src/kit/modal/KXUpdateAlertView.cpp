/*
 * Wraps the content controller in an alert-level window and turns its two button reports into
 * delegate indexes 0 and 1. show() and dismiss() set and clear a self-reference, and the features
 * and forced flag are forwarded to the content.
 */
#include "kit/modal/KXUpdateAlertView.h"

#include <utility>

#include "kit/modal/KXUpdateAlertContentViewController.h"
#include "kit/modal/KXUpdateAlertViewDelegate.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Url.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

constexpr std::int64_t kLaterIndex = 0;
constexpr std::int64_t kNowIndex = 1;

}  // namespace

KXUpdateAlertView::~KXUpdateAlertView() = default;

void KXUpdateAlertView::initWithFrame(CGRect frame) {
  UIWindow::initWithFrame(frame);
  setWindowLevel(UIWindowLevelAlert);
  content_ = std::make_shared<KXUpdateAlertContentViewController>();
  // The content points back weakly while the window holds it strongly, so no cycle forms here.
  content_->setDelegate(
      std::weak_ptr<KXUpdateAlertContentViewControllerDelegate>(sharedFromThisAs<KXUpdateAlertView>()));
  setRootViewController(content_);
}

void KXUpdateAlertView::setFeatures(std::vector<std::string> features) {
  // An unset list never equals the argument, so the first call, even with an empty list, stores
  // and forwards it.
  if (features_ == features) return;
  features_ = std::move(features);
  content_->setFeatures(*features_);
}

void KXUpdateAlertView::setIsForce(bool isForce) {
  isForce_ = isForce;
  content_->setIsForce(isForce);
}

void KXUpdateAlertView::show() {
  keepAlive_ = sharedFromThisAs<KXUpdateAlertView>();
  makeKeyAndVisible();
}

// A second dismiss, or one without show, finds keepAlive_ null and dispatches nothing.
void KXUpdateAlertView::dismiss() {
  setHidden(true);
  // Let go after this turn: the caller may still be running inside the
  // dialog (a button's action).
  if (keepAlive_) dispatchMainAsync([hold = std::exchange(keepAlive_, nullptr)] {});
}

void KXUpdateAlertView::updateAlertContentViewControllerUpdateLater(
    const std::shared_ptr<KXUpdateAlertContentViewController>& /*controller*/) {
  // Holds the dialog through the delegate call and dismiss.
  auto self = sharedFromThisAs<KXUpdateAlertView>();
  if (auto delegate = updateAlertViewDelegate_.lock()) delegate->updateAlertView(self, kLaterIndex);
  dismiss();
}

void KXUpdateAlertView::updateAlertContentViewControllerUpdateNow(
    const std::shared_ptr<KXUpdateAlertContentViewController>& /*controller*/) {
  auto self = sharedFromThisAs<KXUpdateAlertView>();
  // A URL that does not parse is not opened, and a forced dialog is still left open.
  if (Url::parse(targetURL_)) UIApplication::sharedApplication()->openURL(targetURL_);
  // A forced update leaves the person only the way to the download page.
  if (isForce_) return;
  if (auto delegate = updateAlertViewDelegate_.lock()) delegate->updateAlertView(self, kNowIndex);
  dismiss();
}

}  // namespace kelvo
