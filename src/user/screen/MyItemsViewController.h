// The items the user owns, on two pages side by side that a swipe or the
// tab row turns: page 0 the physical goods and charges, page 1 the virtual
// items. It loads
// the bag once through its own MyItemDataManager, embeds both lists once
// the bag has arrived and reloads them after every load; a tapped row's
// detail pops up over the screen. Made from its interface file
// "MyItemsViewController" and pushed. Main thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"
#include "user/items/MyItemDataSourceDelegate.h"

namespace kelvo {

class EntityContentViewController;
class MyItemDataManager;
class PropertyContentViewController;
class UIControl;
class UIScrollView;
struct Notification;

class MyItemsViewController : public BaseViewController, public MyItemDataSourceDelegate {
 public:
  static constexpr const char* kTitle = "我的道具";

  MyItemsViewController();
  ~MyItemsViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  // Both tab buttons: shows page (tag - 10).
  void onButtonFloatTabItem(UIControl& sender);

  // MyItemDataSourceDelegate.
  void didGetMyItemsSuccess() override;
  void didGetMyItemsFail(const std::shared_ptr<ServiceResultObject>& result) override;

  const std::shared_ptr<MyItemDataManager>& dataManager() const { return dataManager_; }
  const std::shared_ptr<EntityContentViewController>& entityPage() const { return entityPage_; }
  const std::shared_ptr<PropertyContentViewController>& propertyPage() const { return propertyPage_; }
  const std::shared_ptr<UIScrollView>& scrollViewContent() const { return scrollViewContent_; }

 private:
  void showItemDetailView(const Notification& notification);
  void embed(const std::shared_ptr<UIViewController>& page, int index);

  std::shared_ptr<MyItemDataManager> dataManager_;
  std::shared_ptr<UIScrollView> scrollViewContent_;
  std::shared_ptr<EntityContentViewController> entityPage_;
  std::shared_ptr<PropertyContentViewController> propertyPage_;
};

}  // namespace kelvo
