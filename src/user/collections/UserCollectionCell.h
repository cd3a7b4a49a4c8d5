// A collected user question on the collections screen: the question row,
// whose long press (as it begins) and more button ask for the uncollect
// menu and whose picture tap asks for the preview. From the interface file
// "UserCollectionCell"; held by its table, the delegate weakly. Main thread.
#pragma once

#include <memory>

#include "user/lists/UserQuestionCell.h"

namespace kelvo {

class UIGestureRecognizer;
class UserCollectionCell;

// The delegate also answers the question row's messages.
class UserCollectionCellDelegate : public UserQuestionCellDelegate {
 public:
  virtual void userCollectionCellDidLongPress(UserCollectionCell& cell) = 0;
  virtual void userCollectionCellTapImage(UserCollectionCell& cell) = 0;
};

class UserCollectionCell : public UserQuestionCell {
 public:
  static constexpr const char* kName = "UserCollectionCell";
  static constexpr const char* kReuseIdentifier = "UserCollectionCellId";

  explicit UserCollectionCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              std::string reuseIdentifier = kReuseIdentifier);
  ~UserCollectionCell() override;
  static void registerNib();

  // The question row's set-up, then the long press, the picture tap and
  // the more button's own action.
  void awakeFromNib() override;
  void handleLongPress(UIGestureRecognizer& recognizer);
  void onClickButtonMore(UIControl& sender);
  void handleTapImage(UIGestureRecognizer& recognizer);

  void setCollectionDelegate(const std::shared_ptr<UserCollectionCellDelegate>& delegate);

 private:
  std::weak_ptr<UserCollectionCellDelegate> collectionDelegate_;
};

}  // namespace kelvo
