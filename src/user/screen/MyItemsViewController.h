// The items the user owns, on two pages side by side that a swipe or the
// tab row turns: page 0 the physical goods and top-ups, page 1 the super
// cards and bubbles. A placeholder covers the screen until the bag has
// loaded once (a tap on it retries after a failure); then both lists are
// embedded. The lists, rows and popups ask this screen by notification to
// show an item's popup, the store's exchange notes, the problem report or
// the share panel, and to show a waiting view while the chat bubble
// changes. Made from its interface file "MyItemsViewController" and
// pushed. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UIScrollView.h"
#include "shell/base/BaseViewController.h"
#include "user/items/MyItemDataSourceDelegate.h"

namespace kelvo {

class EntityContentViewController;
class EntityItem;
class FirstLoadView;
class KXLoadingView;
class KXNaviView;
class MyItemDataManager;
class PropertyContentViewController;
class UIButton;
class UIControl;
class UserShareObject;
struct Notification;

class MyItemsViewController : public BaseViewController,
                              public MyItemDataSourceDelegate,
                              public UIScrollViewDelegate,
                              public FirstLoadViewDelegate {
 public:
  static constexpr const char* kTitle = "我的道具";
  static constexpr std::int64_t kTabTagBase = 10;
  static constexpr const char* kSharePath = "/activity/wap/20141030/a0/index.jsp";
  static constexpr std::int32_t kShareSource = 15;

  // Page 0 shown, the six observers registered.
  MyItemsViewController();
  ~MyItemsViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  // The first time only: placeholder, bag request, page size, page shown.
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Both tab buttons: shows page (tag - 10).
  void onButtonFloatTabItem(UIControl& sender);
  void didPageChange(std::int64_t page);
  CGRect contentViewFrameWithIndex(std::int64_t page) const;

  // MyItemDataSourceDelegate.
  void didGetMyItemsSuccess() override;
  void didGetMyItemsFail(const std::shared_ptr<ServiceResultObject>& result) override;
  // FirstLoadViewDelegate: asks for the bag again.
  void reloadData(FirstLoadView& view) override;
  // UIScrollViewDelegate.
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  // The share payload of an owned item for a share type.
  static UserShareObject sharePayload(const EntityItem& item, std::int32_t shareType);

  std::int64_t currentItemIndex() const { return currentItemIndex_; }
  const std::shared_ptr<MyItemDataManager>& dataManager() const { return dataManager_; }
  const std::shared_ptr<EntityContentViewController>& entityPage() const { return entityPage_; }
  const std::shared_ptr<PropertyContentViewController>& propertyPage() const { return propertyPage_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<KXLoadingView>& loadingView() const { return loadingView_; }

  // Outlets.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UIButton> buttonTabEntity;
  std::shared_ptr<UIButton> buttonTabProperty;
  std::shared_ptr<UIView> viewGreenBar;
  std::shared_ptr<UIView> contentView;
  std::shared_ptr<UIScrollView> scrollViewContent;
  std::shared_ptr<UIView> viewTouch;
  std::shared_ptr<KXNaviView> naviView;

 private:
  void initContent();
  void embed(const std::shared_ptr<UIViewController>& page, std::int64_t index);
  void showItemDetailView(const Notification& notification);
  void showGetItemWaringView();
  void showFeedbackView(const Notification& notification);
  void showShareView(const Notification& notification);
  void bubbleWillChange();
  void bubbleDidChanged();

  std::int64_t currentItemIndex_ = 0;
  bool isAlreadyAppear_ = false;
  std::shared_ptr<MyItemDataManager> dataManager_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::shared_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<EntityContentViewController> entityPage_;
  std::shared_ptr<PropertyContentViewController> propertyPage_;
};

}  // namespace kelvo
