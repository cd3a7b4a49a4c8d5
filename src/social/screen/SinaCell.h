// A row of the Weibo tab: one Sina Weibo friend. A friend who has an account
// shows that account's name and the follow button; any other friend the
// invite tick (at most five at a time, the screen decides). From the
// interface file "SinaCell" (reuse identifier "SinaCellId"); held by its
// table. Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class FollowButtonHandler;
class KXImageView;
class SelectSinaFriend;
class SinaCell;
class UIButton;
class UIControl;
class UILabel;

// Held weakly.
class SinaCellDelegate {
 public:
  virtual ~SinaCellDelegate() = default;
  virtual void sinaCellIsSelect(SinaCell& cell, bool isSelect) = 0;
  // Whether five friends are selected already.
  virtual bool sinaCellSelectMaxNumber(SinaCell& cell) = 0;
};

class SinaCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "SinaCell";
  static constexpr const char* kReuseIdentifier = "SinaCellId";
  static constexpr const char* kMaxSelectionToast = "微博字数有限制，一次最多邀请5个好友哟~";

  static void registerNib();
  ~SinaCell() override;

  // Outlets.
  std::shared_ptr<KXImageView> imageHead;
  std::shared_ptr<UILabel> labelSinaName;
  std::shared_ptr<UILabel> localName;
  std::shared_ptr<UIButton> buttonFollow;
  std::shared_ptr<UIButton> buttonInvite;

  void setDelegate(const std::shared_ptr<SinaCellDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<SelectSinaFriend>& selectSinaFriend() const { return selectSinaFriend_; }
  void setSinaFriend(const std::shared_ptr<SelectSinaFriend>& sinaFriend);

  void onButtonFollow(UIControl& sender);
  // A friend without an account: selects or deselects it, telling the
  // delegate; a sixth selection only toasts.
  void onButtonInvite(UIControl& sender);
  // Made with the row's follow button.
  std::shared_ptr<FollowButtonHandler> followHandler;

 private:
  void updateSelectButton();

  std::shared_ptr<SelectSinaFriend> selectSinaFriend_;
  std::weak_ptr<SinaCellDelegate> delegate_;
};

}  // namespace kelvo
