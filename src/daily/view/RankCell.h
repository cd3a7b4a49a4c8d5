// A leaderboard row from place 4 on: place on its plate, picture, name with
// the expert badge, score. One's own row shows its place in the highlight
// colour on the plate and the up or down arrow of its movement; other rows
// show a grey place without the plate. A long press, at its start, asks the
// delegate to offer a report. Made from its interface file "RankCell"; 50
// points high. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class KXImageView;
class RankCell;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class User;

class RankCellDelegate {
 public:
  virtual ~RankCellDelegate() = default;
  virtual void rankCellDidLongPressUser(RankCell& cell, const std::shared_ptr<User>& user) = 0;
};

class RankCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "RankCell";
  static constexpr const char* kReuseIdentifier = "RankCellIdentifier";
  static constexpr CGFloat kHeight = 50;
  static void registerNib();
  static std::shared_ptr<RankCell> create(CGRect frame) { return make<RankCell>(frame); }

  void setDelegate(const std::shared_ptr<RankCellDelegate>& delegate) { delegate_ = delegate; }

  // `rankType` is the own entry's change kind (0 none, 1 up, 2 same, 3
  // down), shown only when `user` is the logged-in user. Nothing for null.
  void setUserRankValue(const std::shared_ptr<User>& user, std::int32_t rankType);
  void onLongPressCell(UIGestureRecognizer& recognizer);

  // Outlets.
  std::shared_ptr<KXImageView> userAvatar;
  std::shared_ptr<UIImageView> userAvatarMask;
  std::shared_ptr<UIImageView> medalIcon;
  std::shared_ptr<UIImageView> rankingIndicator;
  std::shared_ptr<UIImageView> masterIcon;
  std::shared_ptr<UIImageView> changeIndicator;
  std::shared_ptr<UILabel> userName;
  std::shared_ptr<UILabel> rankingPosition;
  std::shared_ptr<UILabel> rankingScore;
  std::shared_ptr<User> user;

 private:
  std::weak_ptr<RankCellDelegate> delegate_;
};

}  // namespace kelvo
