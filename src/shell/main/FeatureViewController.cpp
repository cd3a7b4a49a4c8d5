/*
 * Shows a paged, full-screen series of feature images for the current version code. viewDidLoad()
 * loads images named image_feature_<code>_<index> from index 0 up to the first missing one.
 * viewWillAppear() lays them out once side by side in the scroll view, and viewDidAppear() leaves
 * at once when there are none. The scroll callbacks and the page control's action keep the current
 * page and the bouncing in step, with isPageControlOn_ stopping scroll callbacks from overriding a
 * page the control chose. A tap on the last image calls go(), which fades the screen out of its
 * navigation stack; swipe-back is off while the screen is shown.
 */
#include "shell/main/FeatureViewController.h"

#include <string>

#include "account/manager/KXVersionManager.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr const char* kName = "FeatureViewController";

// If the owner is not this screen, the view is still built and returned, but nothing is wired to a
// screen.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<FeatureViewController>(owner);
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(bounds);
  auto scroll = UIScrollView::create(bounds);
  scroll->setPagingEnabled(true);
  scroll->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->addSubview(scroll);
  // Sits 50 points above the bottom; its flexible top margin keeps it there as the height changes.
  auto pages = UIPageControl::create(CGRectMake(0, bounds.size.height - 50, bounds.size.width, 37));
  pages->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
  view->addSubview(pages);
  if (screen) {
    screen->setImagesScrollView(scroll);
    screen->setImagesPageControl(pages);
    addScreenAction(*pages, screen, &FeatureViewController::pageControlValueChange, UIControlEventValueChanged);
    screen->setView(view);
  }
  return {view};
}

}  // namespace

FeatureViewController::FeatureViewController() : BaseViewController(kName) {}

void FeatureViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<FeatureViewController, BaseViewController>(kName);
  nameScreenActions("FeatureViewController",
                    screenAction("pageControlValueChange:", &FeatureViewController::pageControlValueChange),
                    screenAction("go", &FeatureViewController::go));
}

void FeatureViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  isPageControlOn_ = false;
  const auto build = KXVersionManager::sharedManager()->getVersionCode();
  // Loading stops at the first missing index, so a gap ends the series: with _0, _1 and _3
  // present, only two images load.
  for (int index = 0;; ++index) {
    auto image = UIImage::imageNamed("image_feature_" + std::to_string(build) + "_" + std::to_string(index));
    if (!image) break;
    images_.push_back(std::move(image));
  }
  imagesNum_ = static_cast<std::int64_t>(images_.size());
  // Hides the page control when there are zero or one images.
  if (imagesPageControl_) imagesPageControl_->setHidden(imagesNum_ <= 1);
  if (imagesScrollView_) {
    // The aliasing shared_ptr shares ownership of the screen while pointing at its
    // UIScrollViewDelegate base.
    imagesScrollView_->setDelegate(std::shared_ptr<UIScrollViewDelegate>(sharedFromThisAs<FeatureViewController>(),
                                                                         static_cast<UIScrollViewDelegate*>(this)));
  }
}

void FeatureViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Swipe-back stays off while this screen is shown; viewDidDisappear() turns it back on.
  setSwipingReturnEnabled(false);
  layOutPages();
}

void FeatureViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Nothing to show: the screen leaves at once.
  if (imagesNum_ == 0) {
    if (auto navigation = myNavigationController()) navigation->popViewControllerAnimated(false);
  }
}

void FeatureViewController::layOutPages() {
  // Lays out the pages only once, because later appearances find arrOfImageViews_ already filled.
  // It also returns when there are no images or no scroll view.
  if (!imagesScrollView_ || imagesNum_ == 0 || !arrOfImageViews_.empty()) return;
  currentImageIndex_ = 0;
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat height = imagesScrollView_->bounds().size.height;
  if (imagesPageControl_) {
    imagesPageControl_->setCurrentPage(0);
    imagesPageControl_->setNumberOfPages(static_cast<int>(imagesNum_));
  }
  // A single image gets no bounce.
  imagesScrollView_->setBounces(imagesNum_ != 1);
  imagesScrollView_->setAlwaysBounceVertical(false);
  imagesScrollView_->setContentSize(CGSizeMake(width * static_cast<CGFloat>(imagesNum_), height));
  for (std::int64_t index = 0; index < imagesNum_; ++index) {
    auto page = UIImageView::create(CGRectMake(static_cast<CGFloat>(index) * width, 0, width, height));
    page->setImage(images_[static_cast<std::size_t>(index)]);
    page->setContentMode(UIViewContentMode::ScaleAspectFit);
    // Only the last page takes touches, and its tap calls go().
    if (index == imagesNum_ - 1) {
      page->setUserInteractionEnabled(true);
      auto tap = UITapGestureRecognizer::create();
      addScreenAction(*tap, sharedFromThisAs<FeatureViewController>(), &FeatureViewController::go);
      page->addGestureRecognizer(tap);
    } else {
      page->setUserInteractionEnabled(false);
    }
    imagesScrollView_->addSubview(page);
    arrOfImageViews_.push_back(page);
  }
}

void FeatureViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  if (isPageControlOn_ || !imagesPageControl_) return;
  const CGFloat width = scrollView.frame().size.width;
  if (width <= 0) return;
  // Finds the page nearest the offset. With a width of 320, offset 150 gives (150 - 160) / 320 + 1
  // ≈ 0.97, which truncates to 0; offset 170 gives ≈ 1.03, which truncates to 1.
  const int page = static_cast<int>((scrollView.contentOffset().x - width / 2) / width + 1);
  imagesPageControl_->setCurrentPage(page);
  // Turns bouncing off on the last page, so the user cannot drag past the last image.
  scrollView.setBounces(page != imagesNum_ - 1);
}

void FeatureViewController::scrollViewDidEndDecelerating(UIScrollView&) {
  isPageControlOn_ = false;
  // Records the page only once the scroll has settled.
  if (imagesPageControl_) currentImageIndex_ = imagesPageControl_->currentPage();
}

void FeatureViewController::pageControlValueChange(UIControl&) {
  if (!imagesScrollView_ || !imagesPageControl_) return;
  // Set around the offset change, so scroll callbacks fired during it leave the page control
  // alone.
  isPageControlOn_ = true;
  const int page = imagesPageControl_->currentPage();
  const CGSize size = imagesScrollView_->frame().size;
  // The offset is the page times the scroll view's width; for example, page 2 at a width of 320 is
  // 640.
  imagesScrollView_->setContentOffset(CGPointMake(size.width * page, 0), true);
  currentImageIndex_ = page;
  imagesScrollView_->setBounces(page != imagesNum_ - 1);
  isPageControlOn_ = false;
}

void FeatureViewController::go() {
  // Does nothing unless the navigation controller is a BaseNavigationViewController.
  if (auto navigation = std::dynamic_pointer_cast<BaseNavigationViewController>(myNavigationController())) {
    navigation->popViewControllerFadeOut();
  }
}

void FeatureViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  setSwipingReturnEnabled(true);
}

}  // namespace kelvo
