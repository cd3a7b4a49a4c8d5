// One user of a relation list: the round head picture, the name, "LV.n" with
// the user's title, and the unfollow button, which only a following list
// with follow elements on keeps. A tap on the head picture or the button
// goes to the delegate. From the interface file "MyRelationCell", reused
// under "MyRelationCellId"; held by its table, the delegate weakly. Main
// thread.
#pragma once

#include <memory>

#include "kit/control/KXCommonCell.h"

namespace kelvo {

class KXImageView;
class MyRelationCell;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UILabel;
class User;

class MyRelationCellDelegate {
 public:
  virtual ~MyRelationCellDelegate() = default;
  virtual void cancelFollowOther(MyRelationCell& cell) = 0;
  virtual void myRelationCellapHead(MyRelationCell& cell) = 0;
};

class MyRelationCell : public KXCommonCell {
 public:
  static constexpr const char* kName = "MyRelationCell";
  static constexpr const char* kReuseIdentifier = "MyRelationCellId";
  static constexpr CGFloat kHeight = 67;

  explicit MyRelationCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                          std::string reuseIdentifier = kReuseIdentifier);
  ~MyRelationCell() override;
  static void registerNib();

  // Fills the row; the unfollow button hides unless `isMyFollowing` and
  // `isShowFollowButton` (it is never shown again on this row).
  void setCellData(const std::shared_ptr<User>& user, bool isMyFollowing, bool isShowFollowButton);
  void cancelFollow(UIControl& sender);
  void handleTapHead(UIGestureRecognizer& recognizer);

  const std::shared_ptr<User>& user() const { return user_; }
  void setDelegate(const std::shared_ptr<MyRelationCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets.
  std::shared_ptr<KXImageView> imageUserHead;
  std::shared_ptr<UILabel> labelUserName, labelUserLevel;
  std::shared_ptr<UIButton> buttonCancel;

 private:
  void setCellDataOfUser(const User& user);

  std::shared_ptr<User> user_;
  std::weak_ptr<MyRelationCellDelegate> delegate_;
};

}  // namespace kelvo
