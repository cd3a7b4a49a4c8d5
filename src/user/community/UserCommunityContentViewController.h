// A page of the my-community screen: the community topic list made for the
// logged-in user, either their own threads (isMine) or the threads they
// replied to, ten a page, loaded the first time the container shows it. Its
// rows are UserArticleCell; a row opens the thread and a picture its
// preview on the container; the more button on one's own thread opens the
// delete menu, while replies cannot be deleted. From the interface file
// "UserCommunityContentViewController"; owned by its container. Main
// thread.
#pragma once

#include <memory>
#include <string>

#include "community/screen/CommunityBlockViewController.h"

namespace kelvo {

class UILabel;

class UserCommunityContentViewController : public CommunityBlockViewController {
 public:
  static constexpr const char* kName = "UserCommunityContentViewController";
  static constexpr const char* kMineTip = "赶紧去Tindlo发个神帖子吧~";
  static constexpr const char* kRepliedTip = "小伙伴们等着你去Tindlo讨论哟~";
  static constexpr const char* kMineRowEvent = "3901";
  static constexpr const char* kRepliedRowEvent = "3902";
  static constexpr const char* kNoReplyDeleteToast = "暂不支持删除回复哦";

  UserCommunityContentViewController(std::string nibName, bool isMine);
  ~UserCommunityContentViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void requestData(RequestCompletion completion) override;
  // The empty tip exactly while the list is empty.
  void setTips() override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void communityListCellDidTouchImage(CommunityListCell& cell) override;
  void communityListCellDidLongPress(CommunityListCell& cell) override;
  // The base's removals, then the tip for a list left empty.
  void handleDidDeleteArticleNotification(const Notification& notification) override;
  void communityListMoreMenuHandlerDidDeleteCommunityArticle(CommunityListMoreMenuHandler& handler,
                                                             const std::shared_ptr<CommunityArticle>& article) override;

  bool isMine() const { return isMine_; }
  void setOwnerViewController(const std::shared_ptr<UIViewController>& owner) { ownerViewController_ = owner; }
  std::shared_ptr<UIViewController> ownerViewController() const { return ownerViewController_.lock(); }

  // Outlets.
  std::shared_ptr<UIView> viewTips;
  std::shared_ptr<UILabel> labelTips;

 protected:
  bool showsBanner() const override { return false; }
  const char* topicRowNibName() const override;
  const char* topicRowReuseIdentifier() const override;
  // The holding screen's own view.
  std::shared_ptr<UIView> moreMenuAnchorView() const override;

 private:
  bool isMine_;
  std::weak_ptr<UIViewController> ownerViewController_;
};

}  // namespace kelvo
