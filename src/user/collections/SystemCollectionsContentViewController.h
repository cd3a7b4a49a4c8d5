// Page 1 of the collections screen: the collected question-bank questions.
// A question leaves the list when uncollected here, when the collection
// service reports it uncollected elsewhere ("DeleteDisCollectSystemQuestion"),
// or when a hybrid page reported it no longer collected while this screen
// was behind (removed when it comes back). A row opens the bank question's
// page. From the interface file of its class name; held by the container.
// Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/modal/KXActionSheetDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "user/collections/MyCollectionsBaseViewController.h"
#include "user/collections/SystemCollectionCell.h"

namespace kelvo {

class SystemQuestion;

class SystemCollectionsContentViewController : public MyCollectionsBaseViewController,
                                               public SystemCollectionCellDelegate,
                                               public KXActionSheetDelegate {
 public:
  static constexpr const char* kName = "SystemCollectionsContentViewController";
  static constexpr const char* kEmptyTip = "你还没有收藏过题库题目，快去收藏试试吧~";
  // questionType of a bank question opened as type 1.
  static constexpr std::int64_t kReadingQuestionType = 4;

  SystemCollectionsContentViewController();
  ~SystemCollectionsContentViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void initNotification();
  // A page's report: "status" false marks "id" for removal, true clears it.
  void changeMarkStatus(const Notification& notification);
  // Removes the question a page reported uncollected.
  void viewWillAppear(bool animated) override;
  // With the collection service's reload mark: the mark back to 0 and a
  // refresh from offset 0.
  void viewDidAppear(bool animated) override;
  void deleteDisCollectQuestion(const Notification& notification);

  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void systemCollectionCellDidLongPress(SystemCollectionCell& cell) override;
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;

  bool isMark() const { return isMark_; }
  const std::optional<std::string>& deleteQuestionId() const { return deleteQuestionId_; }

 protected:
  void requestData(PageCompletion completion) override;

 private:
  std::shared_ptr<SystemQuestion> selectedQuestion_;
  bool isMark_ = true;
  std::optional<std::string> deleteQuestionId_;
  ObserverToken observer_{};
};

}  // namespace kelvo
