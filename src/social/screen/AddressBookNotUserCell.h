// A row of the address-book tab for a contact without an account: name,
// number and the tick that chooses the contact for the SMS invitation. The
// tick is kept in the row's SelectContacts. From the interface file
// "AddressBookNotUserCell" (reuse identifier "NotUserCell"); held by its
// table. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class SelectContacts;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

// The screen that counts the ticks. Held weakly.
class SelectInviteDelegate {
 public:
  virtual ~SelectInviteDelegate() = default;
  virtual void updateInviteButtonView() = 0;
  virtual std::int64_t selectedNum() const = 0;
  virtual void setSelectedNum(std::int64_t number) = 0;
};

class AddressBookNotUserCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "AddressBookNotUserCell";
  static constexpr const char* kReuseIdentifier = "NotUserCell";
  static constexpr const char* kTickedImage = "button_friendsInviting_invite_selected";
  static constexpr const char* kUntickedImage = "button_friendsInviting_invite_unSelected";

  static void registerNib();
  ~AddressBookNotUserCell() override;

  // Outlets.
  std::shared_ptr<UILabel> lableFriendName;
  std::shared_ptr<UILabel> labelPhoneNumber;
  std::shared_ptr<UIButton> buttonSelectInvite;
  std::shared_ptr<UIImageView> imageViewCutLine;

  void setDelegate(const std::shared_ptr<SelectInviteDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<SelectContacts>& selectContacts() const { return selectContacts_; }
  bool isSelected() const { return isSelected_; }
  // Shows the contact and its tick.
  void setContactsInfo(const std::shared_ptr<SelectContacts>& contacts);

  // The tick: the screen's count moves first (+1 for a new tick, -1 for a
  // removed one) and its invite bar follows, then the tick flips.
  void onButtonSelectInvite(UIControl& sender);

 private:
  void updateTick();

  std::shared_ptr<SelectContacts> selectContacts_;
  bool isSelected_ = false;
  std::weak_ptr<SelectInviteDelegate> delegate_;
};

}  // namespace kelvo
