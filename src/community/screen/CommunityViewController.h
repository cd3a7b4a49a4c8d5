// The community home: the board tabs over the paged board lists, the post
// button and the study board's grade filter pop-up. The lists only post
// notifications; this screen turns them into navigation (a thread, a
// profile, the picture viewer, a banner's destination) and opens the filter
// when asked. It remembers the board shown when it disappears and opens it
// the next time (255 stands for the friends tab). Made from its interface
// file "CommunityViewController" and pushed by the discover page. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "community/screen/PageContainerViewController.h"
#include "community/view/CommunityFilterView.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class CommunityBlock;
class UIButton;
class UIControl;

class CommunityViewController : public BaseViewController,
                                public PageContainerViewControllerDelegate,
                                public CommunityFilterViewDelegate {
 public:
  static constexpr const char* kName = "CommunityViewController";
  static constexpr const char* kTitle = "社区";
  static constexpr const char* kPostTitle = "发帖";
  static constexpr const char* kPostEvent = "3501";
  static constexpr const char* kFilterEvent = "3504";
  static constexpr const char* kBannerSelected = "bannerSelected";
  static constexpr std::int64_t kFriendsBlockId = 255;

  CommunityViewController();
  ~CommunityViewController() override;
  // Registers the screen, its interface file and the pages' screens.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void showFilter(const Notification& notification);
  void selectArticle(const Notification& notification);
  void selectUserHead(const Notification& notification);
  void selectImage(const Notification& notification);
  void selectBanner(const Notification& notification);
  void onButtonPost(UIControl& sender);
  void jumpToStore();
  void setSwipingReturnState();

  void pageContainerViewControllerDidSelectedPage(PageContainerViewController& container, std::int64_t page) override;
  void communityFilterViewDidSelected(CommunityFilterView& view) override;
  void communityFilterViewCancle(CommunityFilterView& view) override;

  std::int64_t pageIndex() const { return pageIndex_; }
  bool isFilterShowing() const { return isFilterShowing_; }
  const std::shared_ptr<PageContainerViewController>& pageContainerViewController() const {
    return pageContainerViewController_;
  }

  // Outlets.
  std::shared_ptr<UIView> alphaView, contentView;
  std::shared_ptr<UIButton> buttonBack, buttonPost;

 private:
  std::shared_ptr<CommunityViewController> self() { return sharedFromThisAs<CommunityViewController>(); }
  void observe(const char* name, void (CommunityViewController::*method)(const Notification&));
  void push(const std::shared_ptr<UIViewController>& screen);

  std::shared_ptr<PageContainerViewController> pageContainerViewController_;
  std::int64_t pageIndex_ = 0;
  bool isFilterShowing_ = false;
  std::vector<std::shared_ptr<CommunityBlock>> blocks_;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
