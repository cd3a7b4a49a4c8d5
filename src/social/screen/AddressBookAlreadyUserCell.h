// A row of the address-book tab for a contact who already has an account:
// the account's head picture, the contact's number and address-book name,
// the account's name and the follow button (following asks the server at
// once, unfollowing asks the user first). A tap on the head picture opens
// the profile through the delegate. From the interface file
// "AddressBookAlreadyUserCell" (reuse identifier "AlreadyUserCell"); held by
// its table. Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class AddressBookAlreadyUserCell;
class FollowButtonHandler;
class KXImageView;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class User;

// Held weakly.
class AddressBookAlreadyUserCellDelegate {
 public:
  virtual ~AddressBookAlreadyUserCellDelegate() = default;
  virtual void addressBookAlreadyUserCellDidTapUserHead(AddressBookAlreadyUserCell& cell,
                                                        const std::shared_ptr<User>& user) = 0;
};

class AddressBookAlreadyUserCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "AddressBookAlreadyUserCell";
  static constexpr const char* kReuseIdentifier = "AlreadyUserCell";

  static void registerNib();
  ~AddressBookAlreadyUserCell() override;

  // Outlets.
  std::shared_ptr<KXImageView> imageUserHead;
  std::shared_ptr<UIButton> buttonFollowing;
  std::shared_ptr<UILabel> labelNameInIphone;
  std::shared_ptr<UILabel> labelNameInKelvo;
  std::shared_ptr<UILabel> lableTelephoneNum;
  std::shared_ptr<UIImageView> imageViewCutLine;

  void setDelegate(const std::shared_ptr<AddressBookAlreadyUserCellDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<User>& user() const { return user_; }
  // Stores the user and fills the row.
  void setContactsInfo(const std::shared_ptr<User>& user);

  void onButtonFollowing(UIControl& sender);
  void onTapUserHead();
  // Made with the row's follow button.
  std::shared_ptr<FollowButtonHandler> followHandler;

 private:
  std::shared_ptr<User> user_;
  std::weak_ptr<AddressBookAlreadyUserCellDelegate> delegate_;
};

}  // namespace kelvo
