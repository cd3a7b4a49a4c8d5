#include "user/screen/MyItemsViewController.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXScrollView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScrollView.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"
#include "user/items/EntityContentViewController.h"
#include "user/items/MyItemDataManager.h"
#include "user/items/MyItemDetailView.h"
#include "user/items/MyItemNotifications.h"
#include "user/items/PropertyContentViewController.h"
#include "user/model/BaseItem.h"

namespace kelvo {
namespace {

constexpr const char* kName = "MyItemsViewController";
// Below the title bar of the interface file and the tab row.
constexpr CGFloat kTabsTop = 64;
constexpr CGFloat kTabsHeight = 40;
constexpr CGFloat kPagesTop = kTabsTop + kTabsHeight;
// The tab buttons' tags: the page shown is the tag minus this.
constexpr std::int64_t kTabTagBase = 10;

}  // namespace

MyItemsViewController::MyItemsViewController() : BaseViewController(kName) {}

MyItemsViewController::~MyItemsViewController() {
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
  if (dataManager_) dataManager_->stopRequestDataSource();
}

void MyItemsViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<MyItemsViewController, BaseViewController>(kName);
}

void MyItemsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const CGRect bounds = view()->bounds();
  scrollViewContent_ =
      KXScrollView::create(CGRectMake(0, kPagesTop, bounds.size.width, bounds.size.height - kPagesTop));
  scrollViewContent_->setPagingEnabled(true);
  scrollViewContent_->setBackgroundColor(UIColor::whiteColor());
  scrollViewContent_->setContentSize(CGSizeMake(bounds.size.width * 2, bounds.size.height - kPagesTop));
  view()->addSubview(scrollViewContent_);

  auto self = std::static_pointer_cast<MyItemsViewController>(shared_from_this());
  const char* titles[] = {"实物道具", "虚拟道具"};
  for (int page = 0; page < 2; ++page) {
    auto tab = UIButton::create(CGRectMake(bounds.size.width / 2 * page, kTabsTop, bounds.size.width / 2, kTabsHeight));
    tab->setTag(kTabTagBase + page);
    tab->setTitle(titles[page], UIControlStateNormal);
    tab->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
    tab->addTarget(self, &MyItemsViewController::onButtonFloatTabItem, UIControlEventTouchUpInside);
    view()->addSubview(tab);
  }

  NotificationCenter::defaultCenter()->addObserver(self, &MyItemsViewController::showItemDetailView,
                                                   kNotificationMyItemShowItemDetailView);
  dataManager_ = std::make_shared<MyItemDataManager>();
  dataManager_->setDataSourceDelegate(self);
  dataManager_->requestDataSource();
}

void MyItemsViewController::onButtonFloatTabItem(UIControl& sender) {
  const std::int64_t page = sender.tag() - kTabTagBase;
  scrollViewContent_->setContentOffset(CGPointMake(scrollViewContent_->frame().size.width * page, 0), true);
}

void MyItemsViewController::embed(const std::shared_ptr<UIViewController>& page, int index) {
  const CGRect frame = scrollViewContent_->frame();
  addChildViewController(page);
  page->view()->setFrame(CGRectMake(frame.size.width * index, 0, frame.size.width, frame.size.height));
  page->beginAppearanceTransition(true, false);
  scrollViewContent_->addSubview(page->view());
  page->endAppearanceTransition();
  page->didMoveToParentViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
}

void MyItemsViewController::didGetMyItemsSuccess() {
  if (!entityPage_) {
    entityPage_ = EntityContentViewController::initWithDataManager(dataManager_);
    propertyPage_ = PropertyContentViewController::initWithDataManager(dataManager_);
    embed(entityPage_, 0);
    embed(propertyPage_, 1);
  }
  entityPage_->reloadData();
  propertyPage_->reloadData();
}

void MyItemsViewController::didGetMyItemsFail(const std::shared_ptr<ServiceResultObject>& result) {
  KXToast::makeToast(result->detail.value_or(ServiceResultObject::kNetworkFailureDetail), 0);
}

void MyItemsViewController::showItemDetailView(const Notification& notification) {
  const auto* item = std::any_cast<std::shared_ptr<BaseItem>>(&notification.object);
  if (!item || !*item || !isViewLoaded()) return;
  auto detail = MyItemDetailView::itemDetailViewWithItem(*item);
  if (!detail) return;
  detail->setFrame(view()->bounds());
  view()->addSubview(detail);
}

}  // namespace kelvo
