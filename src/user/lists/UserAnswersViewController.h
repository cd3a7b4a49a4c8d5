// The answers the user has given, ten at a time in the server's order: a
// row opens its question with its answers, the picture opens the full-size
// preview, and the more button opens the answer menu, from which the user
// deletes the answer. Pushed by the user home's menu from the interface file
// "UserBaseViewController"; held by the navigation stack for one visit; its
// pending page request is cancelled when it goes. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "question/menu/AnswerMoreMenuHandler.h"
#include "user/lists/UserAnswerCell.h"
#include "user/lists/UserBaseViewController.h"

namespace kelvo {

class UIGestureRecognizer;

class UserAnswersViewController : public UserBaseViewController,
                                  public AnswerMoreMenuHandlerDelegate,
                                  public UserAnswerCellDelegate {
 public:
  static constexpr const char* kName = "UserAnswersViewController";
  static constexpr const char* kTitle = "我的回答";
  static constexpr const char* kEmptyTip = "你还没有回答过问题，去试试回答问题吧~";
  static constexpr const char* kMoreEvent = "3401";
  static constexpr const char* kDeletedEvent = "3402";

  UserAnswersViewController();
  ~UserAnswersViewController() override;
  static void registerClass();

  void viewDidLoad() override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  void showPreView(UIGestureRecognizer& recognizer);
  // The row's more button: logs "3401" and opens the answer menu.
  void userAnswerCellDidLongPress(UserAnswerCell& cell) override;
  // The answer is gone on the server: logs "3402", fades out the listed
  // answer of the same id (a refresh while the menu was open may have
  // replaced the object), ends the refresh and lowers the offset.
  void answerMoreMenuHandlerDeletedAnswer(AnswerMoreMenuHandler& handler,
                                          const std::shared_ptr<UserAnswer>& answer) override;
  void answerMoreMenuHandlerReportedAnswer(AnswerMoreMenuHandler& handler,
                                           const std::shared_ptr<UserAnswer>& answer) override;
  void answerMoreMenuHandlerDidFinish(AnswerMoreMenuHandler& handler) override;

  const std::shared_ptr<AnswerMoreMenuHandler>& moreMenuHandler() const { return moreMenuHandler_; }

 protected:
  void requestData(PageCompletion completion) override;
  void megerData(Items& list, const Items& page) override;

 private:
  std::shared_ptr<UserAnswer> answerAt(std::int64_t row) const;

  std::shared_ptr<AnswerMoreMenuHandler> moreMenuHandler_;
};

}  // namespace kelvo
