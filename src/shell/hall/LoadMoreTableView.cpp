#include "shell/hall/LoadMoreTableView.h"

#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "shell/base/ScreenActions.h"
#include "shell/hall/LoadMoreDelegate.h"

namespace kelvo {

LoadMoreTableView::~LoadMoreTableView() {
  if (activityView_) activityView_->stopAnimating();
}

void LoadMoreTableView::registerActions() {
  nameScreenActions("LoadMoreTableView",
                    screenAction("callDelegateToLoadMore", &LoadMoreTableView::callDelegateToLoadMore));
}

void LoadMoreTableView::initWithFrame(CGRect frame) {
  UIControl::initWithFrame(frame);
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  setUserInteractionEnabled(true);
  setBackgroundColor(UIColor::clearColor());
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  buttonState_ = UIButton::create(CGRectMake(10, (frame.size.height - 30) / 2, width - 20, 30));
  buttonState_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  buttonState_->setTitle("更多...", UIControlStateNormal);
  buttonState_->setBackgroundImage(UIImage::imageNamed("button_loadmore_item_down.png"), UIControlStateHighlighted);
  buttonState_->setTitleColor(UIColor::colorWithRed(106 / 255.0, 106 / 255.0, 106 / 255.0, 1), UIControlStateNormal);
  buttonState_->setTitleColor(UIColor::colorWithRed(59 / 255.0, 59 / 255.0, 59 / 255.0, 1),
                              UIControlStateHighlighted);
  addScreenAction(*buttonState_, std::static_pointer_cast<LoadMoreTableView>(self()),
                  &LoadMoreTableView::callDelegateToLoadMore, UIControlEventTouchUpInside);
  addSubview(buttonState_);
  activityView_ = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::Gray);
  activityView_->setHidesWhenStopped(true);
  activityView_->setFrame(CGRectMake(80, (frame.size.height - 20) / 2, 20, 20));
  addSubview(activityView_);
  setState(kStateMore);
}

void LoadMoreTableView::setState(std::int64_t state) {
  loadMoreState_ = state;
  const char* title = nullptr;
  bool touchable = false;
  if (state == kStateMore) {
    title = "更多...";
    touchable = true;
  } else if (state == kStateLoading) {
    title = "正在加载...";
  } else if (state == kStateNoMore) {
    title = "没有更多";
  } else {
    return;
  }
  buttonState_->setTitle(title, UIControlStateNormal);
  buttonState_->setUserInteractionEnabled(touchable);
  if (state == kStateLoading) {
    activityView_->startAnimating();
  } else if (activityView_->isAnimating()) {
    activityView_->stopAnimating();
  }
}

void LoadMoreTableView::callDelegateToLoadMore() {
  if (loadMoreState_ != kStateMore) return;
  auto delegate = delegate_.lock();
  if (!delegate) return;
  const auto loading = delegate->loadMoreTableDataSourceIsLoading(*this);
  if (!loading) return;
  if (*loading) {
    buttonState_->setTitle("no available now...", UIControlStateNormal);
    buttonState_->setUserInteractionEnabled(false);
    return;
  }
  if (delegate->loadMoreTabelDataSource(*this)) setState(kStateLoading);
}

void LoadMoreTableView::loadMorescrollViewDidScroll(UIScrollView& scrollView) {
  bool loading = false;
  if (auto delegate = delegate_.lock()) loading = delegate->loadMoreTableDataSourceIsLoading(*this).value_or(false);
  // What the keyboard covers is not in sight: a list scrolled to its end
  // under the keyboard loads once its end comes up above it.
  const CGFloat visible = scrollView.bounds().size.height - scrollView.keyboardBottomInset();
  if (scrollView.contentSize().height < visible + scrollView.contentOffset().y && !loading) callDelegateToLoadMore();
}

void LoadMoreTableView::loadMoreTabelDataSourceDidFinishedLoading() {
  auto delegate = delegate_.lock();
  const bool all = delegate && delegate->loadMoreTableDataSourceAllLoaded(*this).value_or(false);
  setState(all ? kStateNoMore : kStateMore);
}

}  // namespace kelvo
