// The user's own questions, ten at a time in the server's order: each row
// opens the question on the screen of its kind, the picture opens the
// full-size preview, and the triangle menu deletes the question after a
// confirmation. The table is reloaded each time the screen comes into view,
// so rows show what the opened screens changed. Pushed by the user home's
// menu from the interface file "UserBaseViewController"; held by the
// navigation stack for one visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "user/lists/UserBaseViewController.h"
#include "user/lists/UserQuestionCell.h"
#include "user/lists/UserQuestionViewMoreMenuHandler.h"

namespace kelvo {

class UIGestureRecognizer;

class UserQuestionsViewController : public UserBaseViewController,
                                    public UserQuestionCellDelegate,
                                    public UserQuestionViewMoreMenuHandlerDelegate {
 public:
  static constexpr const char* kName = "UserQuestionsViewController";
  static constexpr const char* kTitle = "我的提问";
  static constexpr const char* kEmptyTip = "你还没有提问过，快去提问一下试试吧~";
  static constexpr const char* kDeleteEvent = "3403";
  static constexpr const char* kDeleteConfirmTitle = "确定删除提问?";
  static constexpr const char* kDeletingTitle = "稍等一下下";

  UserQuestionsViewController();
  ~UserQuestionsViewController() override;
  // initWithNibName:bundle:: the screen with its menu handler over its
  // view; asking for the view loads it, so the first page is already on
  // its way when this returns.
  static std::shared_ptr<UserQuestionsViewController> initWithNibName();
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // A tap on a row's picture: the full-size picture over the screen.
  void showPreView(UIGestureRecognizer& recognizer);
  void userQuestionCellDidClickTriangleWithQuestion(UserQuestionCell& cell,
                                                    const std::shared_ptr<UserQuestion>& question) override;
  // Logs "3403", then asks before deleting; cancel sends nothing.
  void userQuestionViewMoreMenuHandlerDeleteQuestion(UserQuestionViewMoreMenuHandler& handler,
                                                     const std::shared_ptr<UserQuestion>& question) override;
  void startDeleteQustion(const std::shared_ptr<UserQuestion>& question);
  // The index of the first listed question of the same id, or -1.
  std::int64_t indexOfQuestion(const UserQuestion& question) const;
  // Slides the question's row out; reloads from the first page when the
  // rest no longer fills the table.
  void deleteQuestionFromTableView(const std::shared_ptr<UserQuestion>& question);

  const std::shared_ptr<UserQuestionViewMoreMenuHandler>& moreMenuHandler() const { return moreMenuHandler_; }

 protected:
  void requestData(PageCompletion completion) override;
  void megerData(Items& list, const Items& page) override;

 private:
  std::shared_ptr<UserQuestion> questionAt(std::int64_t row) const;

  std::shared_ptr<UserQuestionViewMoreMenuHandler> moreMenuHandler_;
};

}  // namespace kelvo
