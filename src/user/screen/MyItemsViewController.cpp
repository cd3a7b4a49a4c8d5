#include "user/screen/MyItemsViewController.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/NotificationCenter.h"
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
// Below the title bar of the interface file.
constexpr CGFloat kPagesTop = 64;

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
      UIScrollView::create(CGRectMake(0, kPagesTop, bounds.size.width, bounds.size.height - kPagesTop));
  scrollViewContent_->setPagingEnabled(true);
  scrollViewContent_->setBackgroundColor(UIColor::whiteColor());
  scrollViewContent_->setContentSize(CGSizeMake(bounds.size.width * 2, bounds.size.height - kPagesTop));
  view()->addSubview(scrollViewContent_);

  auto self = std::static_pointer_cast<MyItemsViewController>(shared_from_this());
  NotificationCenter::defaultCenter()->addObserver(self, &MyItemsViewController::showItemDetailView,
                                                   kNotificationMyItemShowItemDetailView);
  dataManager_ = std::make_shared<MyItemDataManager>();
  dataManager_->setDataSourceDelegate(self);
  dataManager_->requestDataSource();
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
