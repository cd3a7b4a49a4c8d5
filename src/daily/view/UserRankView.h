// The bar that keeps one's own leaderboard place in view, floating at the
// top or the bottom of the list while one's row is scrolled out of sight:
// place on its plate, movement arrow, picture, name, expert badge, score.
// Given the very entry it already shows, it does nothing (the entry's
// movement may have changed meanwhile; the bar keeps what it drew). Made
// in code (create); 50 points high. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class KXImageView;
class UIImageView;
class UILabel;
class User;

class UserRankView : public UIView {
 public:
  static constexpr CGFloat kHeight = 50;
  static std::shared_ptr<UserRankView> create(CGRect frame) { return make<UserRankView>(frame); }

  void setRankValue(const std::shared_ptr<User>& entry);
  // Level 0 hides the badge; any other shows "image_master_<level>_mini".
  void setMasterIconStyle(int level);

  std::shared_ptr<User> user;
  std::shared_ptr<KXImageView> userAvatar;
  std::shared_ptr<UIImageView> masterIcon;
  std::shared_ptr<UIImageView> rankingIndicator;
  std::shared_ptr<UIImageView> changeIndicator;
  std::shared_ptr<UILabel> userName;
  std::shared_ptr<UILabel> rankingPosition;
  std::shared_ptr<UILabel> rankingScore;

 protected:
  void initWithFrame(CGRect frame) override;
  // How a bar places its badge and refreshes its plate; the floating bar
  // set its plate once, when made.
  virtual void showMasterBadge(int level);
  virtual void refreshIndicatorImage() {}
};

// The bar under the list when one's own place lies beyond the first 100:
// the same as the floating bar, but its plate picture is set on each fill
// and its badge follows the name.
class UserOutRankView : public UserRankView {
 public:
  static std::shared_ptr<UserOutRankView> create(CGRect frame) { return make<UserOutRankView>(frame); }

 protected:
  void showMasterBadge(int level) override;
  void refreshIndicatorImage() override;
};

}  // namespace kelvo
