#include "user/lists/UserBaseViewController.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "kit/control/KXTableView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KVCObject.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {
namespace {

std::string resultDetail(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : std::string();
}

bool pageSucceeded(const std::shared_ptr<ServiceResultObject>& result) { return result && result->code == 0; }

// A page of nine or fewer is the last one.
bool isLastPage(const UserBaseViewController::Items& page) {
  return static_cast<std::int64_t>(page.size()) < UserBaseViewController::kPageSize;
}

// The interface file: the title bar with the back button, and under it the
// content holding the table and the empty-list tip.
NibObjects buildListInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  const CGFloat barHeight = UserBaseViewController::kTitleBarHeight;
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto bar = UIView::create(CGRectMake(0, 0, w, barHeight));
  bar->setBackgroundColor(UIColor::colorWithRed(0.16, 0.69, 0.45, 1));
  root->addSubview(bar);
  auto back = UIButton::create(CGRectMake(5, 27, 60, 30));
  back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  bar->addSubview(back);
  auto title = UILabel::create(CGRectMake(70, 20, w - 140, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setFont(UIFont::boldSystemFontOfSize(18));
  title->setTextColor(UIColor::whiteColor());
  bar->addSubview(title);

  auto content = UIView::create(CGRectMake(0, barHeight, w, bounds.size.height - barHeight));
  content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(content);
  auto table = KXTableView::create(content->bounds());
  table->setBackgroundColor(UIColor::clearColor());
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  content->addSubview(table);
  auto tips = UIView::create(CGRectMake(0, 80, w, 120));
  tips->setHidden(true);
  content->addSubview(tips);
  auto emptyTip = UIImageView::create(CGRectMake((w - 60) / 2, 0, 60, 60));
  emptyTip->setImage(UIImage::imageNamed("image_answer_num_bg"));
  tips->addSubview(emptyTip);
  auto tipLabel = UILabel::create(CGRectMake(20, 70, w - 40, 40));
  tipLabel->setTextAlignment(NSTextAlignment::Center);
  tipLabel->setNumberOfLines(2);
  tipLabel->setFont(UIFont::systemFontOfSize(14));
  tipLabel->setTextColor(UIColor::grayColor());
  tips->addSubview(tipLabel);

  if (auto screen = std::dynamic_pointer_cast<UserBaseViewController>(owner)) {
    screen->buttonBack = back;
    screen->labelTitle = title;
    screen->viewContent = content;
    screen->tableViewContent = table;
    screen->viewTips = tips;
    screen->labelTips = tipLabel;
    screen->emptyTip = emptyTip;
    std::weak_ptr<UserBaseViewController> weak = screen;
    back->addTarget(screen.get(), [weak](UIControl&, UIEvent*) {
      if (auto s = weak.lock()) s->pushBackView();
    }, UIControlEventTouchUpInside);
    screen->setView(root);
  }
  return {root};
}

}  // namespace

UserBaseViewController::UserBaseViewController(std::string nibName) : BaseViewController(std::move(nibName)) {}

UserBaseViewController::~UserBaseViewController() {
  if (firstLoadView_) firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>());
}

void UserBaseViewController::registerNib() { UINib::registerBuilder(kNibName, buildListInterface); }

void UserBaseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  initData();
  tableViewContent->setDataSource(self());
  tableViewContent->setDelegate(self());
  refreshManager_ = KXRefreshViewManager::initWithScrollView(tableViewContent, KXRefreshViewManager::kStyleBoth);
  std::weak_ptr<UserBaseViewController> weak = self();
  refreshManager_->setHeaderBeginBlock([weak](KXRefreshViewManager&) {
    if (auto me = weak.lock()) me->requestNormalPageData();
  });
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    if (auto me = weak.lock()) me->requestMorePageData();
  });
  refreshManager_->setIsAllLoadedBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    return me && me->isAllLoaded_;
  });
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  requestFirstPageData();
}

void UserBaseViewController::initData() {
  dataOffset_ = 0;
  isAllLoaded_ = false;
  contentArray_.clear();
}

void UserBaseViewController::reloadData(FirstLoadView&) { requestFirstPageData(); }

void UserBaseViewController::setTipsState(bool hasItems) { viewTips->setHidden(hasItems); }

void UserBaseViewController::requestFirstPageData() {
  if (!firstLoadView_) {
    firstLoadView_ = FirstLoadView::initWithLoadingText("", CommonUtil::getRealFitRectx(0, 0, 320, 504));
    firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>(self()));
    viewContent->addSubview(firstLoadView_);
  }
  firstLoadView_->startLoading();
  dataOffset_ = 0;
  std::weak_ptr<UserBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    if (!pageSucceeded(result)) {
      me->firstLoadView_->loadFailWithDetail(resultDetail(result));
      me->refreshManager_->endRefresh();
      return;
    }
    me->setTipsState(!page.empty());
    me->firstLoadView_->loadSuccess();
    me->isAllLoaded_ = isLastPage(page);
    dispatchMainAsync([weak, page] {
      if (auto again = weak.lock()) again->setData(page);
    });
  });
}

void UserBaseViewController::requestNormalPageData() {
  dataOffset_ = 0;
  std::weak_ptr<UserBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    if (!pageSucceeded(result)) {
      me->failToast(result);
      return;
    }
    me->setTipsState(!page.empty());
    me->isAllLoaded_ = isLastPage(page);
    dispatchMainAsync([weak, page] {
      auto again = weak.lock();
      if (!again) return;
      again->contentArray_.clear();
      again->setData(page);
    });
  });
}

void UserBaseViewController::requestMorePageData() {
  std::weak_ptr<UserBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    if (!pageSucceeded(result)) {
      me->failToast(result);
      return;
    }
    me->isAllLoaded_ = isLastPage(page);
    dispatchMainAsync([weak, page] {
      if (auto again = weak.lock()) again->setData(page);
    });
  });
}

void UserBaseViewController::failToast(const std::shared_ptr<ServiceResultObject>& result) {
  KXToast::makeToast(resultDetail(result), 0);
  refreshManager_->endRefresh();
}

void UserBaseViewController::setData(const Items& page) {
  megerData(contentArray_, page);
  dataOffset_ = static_cast<std::int64_t>(contentArray_.size());
  tableViewContent->reloadData();
  refreshManager_->endRefresh();
}

void UserBaseViewController::requestData(PageCompletion) {}

void UserBaseViewController::megerData(Items&, const Items&) {}

void UserBaseViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void UserBaseViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void UserBaseViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity, CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

}  // namespace kelvo
