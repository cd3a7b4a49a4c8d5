// The address-book tab of the friend-inviting container. With the user's
// permission it reads the contacts once, sends all their numbers to the
// server and lists the contacts who already have an account (follow them,
// open their profile) above the others, whom the user ticks and invites by
// SMS; once the SMS went out the server records the invitation. It also
// urges binding a phone (tip bar, one-time alert) and shows a one-time
// invite tip. Made from its interface file "AddressBookInviteViewController"
// and held by the container. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/relation/RelationServiceDelegates.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"
#include "social/ShareCenter.h"
#include "social/model/AddressBookSections.h"
#include "social/screen/AddressBookAlreadyUserCell.h"
#include "social/screen/AddressBookNotUserCell.h"
#include "social/screen/FriendInvitingPage.h"
#include "social/screen/InvitingList.h"

namespace kelvo {

class Contacts;
class KXLoadingView;
class SelectContacts;
class UIButton;
class UIControl;
class UILabel;
class User;

class AddressBookInviteViewController : public BaseViewController,
                                        public FriendInvitingPage,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public SelectInviteDelegate,
                                        public AddressBookAlreadyUserCellDelegate,
                                        public GetAddressBookFriendsDelegate,
                                        public InviteAddressBookFriendsDelegate,
                                        public ShareCenterSendSMSDelegate {
 public:
  static constexpr const char* kName = "AddressBookInviteViewController";
  static constexpr CGFloat kRowHeight = 63;
  static constexpr CGFloat kHintRowHeight = 40;
  static constexpr CGFloat kHeaderHeight = 30;
  static constexpr double kInviteBarSeconds = 0.2;
  // One-time tips: the bind-phone alert answered, the bind tip bar closed,
  // the invite tip acknowledged.
  static constexpr int kBindAlertEvent = 5;
  static constexpr int kBindBarEvent = 6;
  static constexpr int kInviteTipEvent = 7;
  static constexpr const char* kSmsBody =
      "作业做完没？刚找到一个做作业的神器，叫“Kelvo作业”，你试试看吧，注册之后记得在Kelvo上加我好友哦：";

  AddressBookInviteViewController();
  // Cancels its requests and empties the service slots it still holds.
  ~AddressBookInviteViewController() override;
  static void registerClass();

  // Outlets of the interface file.
  std::shared_ptr<UIView> inviteFriendsViewAllow;
  std::shared_ptr<UIView> inviteFriendsViewNotAllow;
  std::shared_ptr<UITableView> tableViewAddressBook;
  std::shared_ptr<UIView> viewBindingPhoneTips;
  std::shared_ptr<UIView> inviteView;
  std::shared_ptr<UIView> footView;
  std::shared_ptr<UIView> tipsBind;
  std::shared_ptr<UIView> tipsInvite;
  std::shared_ptr<UIView> viewContainer;
  std::shared_ptr<UIButton> buttonBindPhone;
  std::shared_ptr<UILabel> labelBindTips;

  // FriendInvitingPage. Only the first call reads the contacts.
  void loadData() override;

  // The lists as shown: matched users (section 0) and the other contacts
  // (section 1, after the hint row).
  const std::vector<std::shared_ptr<User>>& arrayContactsAlreadyUser() const { return sections_.users(); }
  const std::vector<std::shared_ptr<SelectContacts>>& arraySelectContacts() const { return sections_.others(); }
  bool isInviteViewShowed() const { return isInviteViewShowed_; }
  bool isBindingPhoneTipsShown() const;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Actions.
  void onButtonOpenAddressBook(UIControl& sender);
  void onButtonInvite(UIControl& sender);
  void onButtonBindPhone(UIControl& sender);
  void actionRemoveBindingPhoneTips(UIControl& sender);
  void actionButtonBindingPhoneTips(UIControl& sender);
  void actionCancelBind(UIControl& sender);
  void actionEnsureInvite(UIControl& sender);

  // SelectInviteDelegate.
  void updateInviteButtonView() override;
  std::int64_t selectedNum() const override { return selectedNum_; }
  void setSelectedNum(std::int64_t number) override { selectedNum_ = number; }

  // UITableViewDataSource and UITableViewDelegate.
  std::int64_t numberOfSectionsInTableView(UITableView& tableView) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // AddressBookAlreadyUserCellDelegate: opens the user's profile.
  void addressBookAlreadyUserCellDidTapUserHead(AddressBookAlreadyUserCell& cell,
                                                const std::shared_ptr<User>& user) override;

  // GetAddressBookFriendsDelegate and InviteAddressBookFriendsDelegate.
  void didGetAddressBookFriendsSuccess(const std::vector<std::shared_ptr<User>>& friends) override;
  void didGetAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>& result) override;
  void didInviteAddressBookFriendsSuccess() override;
  void didInviteAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>& result) override;

  // ShareCenterSendSMSDelegate: a sent SMS is recorded with the server; a
  // cancelled one changes nothing.
  void shareCenterSendSMSSuccess(ShareCenter& center) override;

  // The SMS's link: the site's host without its scheme, then "/app".
  static std::string smsLink();

 private:
  std::shared_ptr<AddressBookInviteViewController> self();
  void updateInviteFriendsView();
  void initCustomData();
  void startGetUserContacts();
  void updateFloatingView();
  void initTipsView();
  void initializeBindingPhoneTips();
  void addBindingPhoneTips();
  void removeBindingPhoneTips();
  void openBindingPhone();
  void pushOnOwner(const std::shared_ptr<UIViewController>& screen);
  void showLoading(const std::string& title);
  void dismissLoading();
  std::shared_ptr<UITableViewCell> hintCell(UITableView& tableView);

  std::int64_t selectedNum_ = 0;
  AddressBookSections sections_;
  std::vector<std::shared_ptr<Contacts>> arrayInvitingContacts_;
  std::vector<std::string> selectedPhone_;
  bool isInviteViewShowed_ = false;
  bool isFirstIn_ = true;
  inviting::LoadingSlot loading_;
  // This screen as the services hold it, to ask about itself while it goes.
  std::weak_ptr<GetAddressBookFriendsDelegate> asFriendsAsker_;
  std::weak_ptr<InviteAddressBookFriendsDelegate> asInviter_;
  std::weak_ptr<ShareCenterSendSMSDelegate> asSmsAsker_;
};

}  // namespace kelvo
