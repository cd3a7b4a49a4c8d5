// Page 0 of the collections screen: the collected user questions, removed
// when uncollected here (menu, then the request) or elsewhere (the
// collection service's "DeleteDisCollectQuestion"). A row opens the
// question on the screen of its kind; the picture opens the preview over
// the container. From the interface file of its class name; held by the
// container. Main thread.
#pragma once

#include <memory>

#include "kit/modal/KXActionSheetDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "user/collections/MyCollectionsBaseViewController.h"
#include "user/collections/UserCollectionCell.h"

namespace kelvo {

class UserQuestion;

class UserCollectionsContentViewController : public MyCollectionsBaseViewController,
                                             public UserCollectionCellDelegate,
                                             public KXActionSheetDelegate {
 public:
  static constexpr const char* kName = "UserCollectionsContentViewController";
  static constexpr const char* kEmptyTip = "你还没有收藏过，快去收藏试试吧~";

  UserCollectionsContentViewController();
  ~UserCollectionsContentViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  // With the collection service's reload mark: the mark back to 0 and a
  // refresh from offset 0.
  void viewDidAppear(bool animated) override;

  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  void userQuestionCellDidClickTriangleWithQuestion(UserQuestionCell& cell,
                                                    const std::shared_ptr<UserQuestion>& question) override;
  void userCollectionCellDidLongPress(UserCollectionCell& cell) override;
  void userCollectionCellTapImage(UserCollectionCell& cell) override;
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;

 protected:
  void requestData(PageCompletion completion) override;

 private:
  void onDeleteDisCollectQuestion(const Notification& notification);

  std::shared_ptr<UserQuestion> selectedQuestion_;
  ObserverToken observer_{};
};

}  // namespace kelvo
