// The leaderboard's first row: places 1 to 3 side by side (1 in the middle,
// 2 on the left, 3 on the right) with picture, name, score and expert
// badge; a place without an entry shows its default picture and "虚位以待".
// A tap on another user's picture (buttons tagged 11 to 13) asks the
// delegate to open him; a long press on a picture, at its start, asks it to
// offer a report. Made from its interface file "RankTopCell"; 116 points
// high. Main thread.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class KXImageView;
class RankTopCell;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class User;

class RankTopCellDelegate {
 public:
  virtual ~RankTopCellDelegate() = default;
  virtual void rankTopCellDidTapUserHead(RankTopCell& cell, const std::shared_ptr<User>& user) = 0;
  virtual void ranktopCellDidLongPressUserHead(RankTopCell& cell, const std::shared_ptr<User>& user) = 0;
};

class RankTopCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "RankTopCell";
  static constexpr const char* kReuseIdentifier = "RankTopCellIdentifier";
  static constexpr CGFloat kHeight = 116;
  static constexpr const char* kEmptyName = "虚位以待";
  static void registerNib();
  static std::shared_ptr<RankTopCell> create(CGRect frame) { return make<RankTopCell>(frame); }

  void setDelegate(const std::shared_ptr<RankTopCellDelegate>& delegate) { delegate_ = delegate; }

  // Entries 0 to 2 of `users`, as far as they exist.
  void setTopUsers(const std::vector<std::shared_ptr<User>>& users);
  void setTopUser1(const std::shared_ptr<User>& user1, const std::shared_ptr<User>& user2,
                   const std::shared_ptr<User>& user3);
  // Place `place` (1 to 3) empty: its default picture and "虚位以待".
  void resetTopRankValue(int place);
  void resetUserAvatar(KXImageView& avatar, UILabel& name, UILabel& score, UIImageView& master,
                       const char* defaultHead);
  // Opens `user` through the delegate unless it is nobody or oneself.
  void startOtherUser(const std::shared_ptr<User>& user);
  void longPressUser(const std::shared_ptr<User>& user);

  // Actions: the picture buttons (tags 11 to 13) and their long presses.
  void onUserAvatar(UIControl& sender);
  void onLongPressUserAvatar1(UIGestureRecognizer& recognizer);
  void onLongPressUserAvatar2(UIGestureRecognizer& recognizer);
  void onLongPressUserAvatar3(UIGestureRecognizer& recognizer);

  // Outlets, index 0 for place 1.
  std::array<std::shared_ptr<KXImageView>, 3> userAvatars;
  std::array<std::shared_ptr<UILabel>, 3> userNames;
  std::array<std::shared_ptr<UILabel>, 3> userScores;
  std::array<std::shared_ptr<UIImageView>, 3> masterIcons;
  std::array<std::shared_ptr<UIButton>, 3> avatarButtons;
  // The entries shown; null for an empty place.
  std::array<std::shared_ptr<User>, 3> users;

 private:
  void showUser(std::size_t index);

  std::weak_ptr<RankTopCellDelegate> delegate_;
};

}  // namespace kelvo
