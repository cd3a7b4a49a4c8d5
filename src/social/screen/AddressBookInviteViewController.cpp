/*
 * The address-book tab builds its views in code and shows a not-allowed view until contact access
 * is granted. It then reads the phone's contacts, sends them to RelationService and fills a
 * two-section list from AddressBookSections with each reply. Ticked contacts of section 1 are sent
 * an SMS through ShareCenter, and the invitation is recorded with the server only after the SMS
 * succeeds. One-time tips are remembered through TipsEventManager so each shows until dismissed.
 * Each service delegate this screen registers is also kept in an as* field, so the destructor
 * unhooks only registrations that are still its own.
 */
#include "social/screen/AddressBookInviteViewController.h"

#include <utility>

#include "account/manager/KXAddressBookManager.h"
#include "account/manager/TipsEventManager.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/relation/RelationService.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "social/model/SelectContacts.h"
#include "social/screen/InvitingText.h"

namespace kelvo {
namespace {

constexpr CGFloat kTipBarHeight = 40;
constexpr CGFloat kFootBarHeight = 30;
constexpr CGFloat kInviteBarHeight = 50;
constexpr std::int64_t kBindPhoneRewardKind = 0;
constexpr std::int64_t kInvitedBindsPhoneRewardKind = 2;
constexpr const char* kHintCellIdentifier = "HintCell";

UIColor tealColor() { return UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 182 / 255.0, 1); }
UIColor deepTealColor() { return UIColor::colorWithRed(47 / 255.0, 143 / 255.0, 126 / 255.0, 1); }

// The amount inviting::reward gives for a reward kind, as decimal text for the labels.
std::string reward(std::int64_t kind) { return std::to_string(inviting::reward(kind)); }

using inviting::addButton;
using inviting::addLabel;

// The interface file: the not-allowed view with its open and bind-phone
// buttons; the allowed view holding the container of the list, the bind tip
// bar (added when due), the floating foot bar and the invite bar below the
// bottom; the invite tip overlay and the bind tip view (added when due).
NibObjects buildAddressBookPage(const std::shared_ptr<KVCObject>& owner) {
  // When the owner is not this screen, the views are still built but no outlet or action is wired.
  auto screen = std::dynamic_pointer_cast<AddressBookInviteViewController>(owner);
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto root = inviting::pageRoot();
  const CGFloat w = root->bounds().size.width;
  const CGFloat h = root->bounds().size.height;

  auto allow = UIView::create(root->bounds());
  allow->setHidden(true);
  root->addSubview(allow);
  auto container = UIView::create(root->bounds());
  allow->addSubview(container);
  auto table = UITableView::create(container->bounds());
  container->addSubview(table);
  // The foot bar starts at the page's bottom. updateInviteFriendsView later pins it to the
  // container's bottom, and the invite bar's slide moves it.
  auto foot = UIView::create(CGRectMake(0, h - kFootBarHeight, w, kFootBarHeight));
  foot->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
  addLabel(foot, foot->bounds(), "勾选通讯录好友，一起来Kelvo学习", 12, UIColor::colorWithWhite(0.4, 1));
  container->addSubview(foot);
  // The invite bar starts at y = h, just past the bottom, and slides up into view once something
  // is ticked.
  auto invite = UIView::create(CGRectMake(0, h, w, kInviteBarHeight));
  invite->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  auto inviteButton = addButton(invite, CGRectMake(15, 7, w - 30, 36), "短信邀请", deepTealColor());
  container->addSubview(invite);

  auto tips = UIView::create(CGRectMake(0, 0, w, kTipBarHeight));
  tips->setBackgroundColor(UIColor::colorWithRed(1, 0.97, 0.88, 1));
  auto tipsLabel = UILabel::create(CGRectMake(15, 10, w - 150, 20));
  tipsLabel->setFont(UIFont::systemFontOfSize(13));
  tipsLabel->setTextColor(UIColor::colorWithWhite(0.3, 1));
  tips->addSubview(tipsLabel);
  auto tipsBind = addButton(tips, CGRectMake(w - 125, 6, 80, 28), "绑定手机", deepTealColor());
  auto tipsClose = UIButton::create(CGRectMake(w - 40, 5, 30, 30));
  tipsClose->setTitle(std::string("×"), UIControlStateNormal);
  tipsClose->setTitleColor(UIColor::colorWithWhite(0.4, 1), UIControlStateNormal);
  tips->addSubview(tipsClose);

  auto notAllow = UIView::create(root->bounds());
  notAllow->setBackgroundColor(UIColor::whiteColor());
  addLabel(notAllow, CGRectMake(30, 80, w - 60, 44), "看看通讯录里哪些好友已经在用Kelvo，邀请其他好友一起来学习", 14,
           UIColor::colorWithWhite(0.4, 1));
  auto open = addButton(notAllow, CGRectMake(40, 140, w - 80, 40), "查看通讯录好友", deepTealColor());
  auto bindPhone = UIButton::create(CGRectMake(40, 200, w - 80, 30));
  bindPhone->setTitleColor(deepTealColor(), UIControlStateNormal);
  bindPhone->titleLabel()->setFont(UIFont::systemFontOfSize(13));
  notAllow->addSubview(bindPhone);
  root->addSubview(notAllow);

  // Sized to the whole screen rather than the page, because initTipsView lays it over the owner's
  // view.
  auto overlay = UIView::create(bounds);
  overlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
  addLabel(overlay, CGRectMake(30, bounds.size.height / 2 - 60, w - 60, 60), "勾选通讯录好友，点击“短信邀请”即可邀请好友加入Kelvo",
           16, UIColor::whiteColor());
  auto ensure = addButton(overlay, CGRectMake(w / 2 - 60, bounds.size.height / 2 + 20, 120, 40), "知道了", tealColor());

  auto bindTip = UIView::create(CGRectMake(20, 120, w - 40, 100));
  bindTip->setBackgroundColor(UIColor::whiteColor());
  addLabel(bindTip, CGRectMake(10, 10, w - 100, 60), "绑定手机号可以让朋友找到你", 14, UIColor::colorWithWhite(0.3, 1));
  auto cancelBind = UIButton::create(CGRectMake(w - 80, 5, 30, 30));
  cancelBind->setTitle(std::string("×"), UIControlStateNormal);
  cancelBind->setTitleColor(UIColor::colorWithWhite(0.4, 1), UIControlStateNormal);
  bindTip->addSubview(cancelBind);

  if (screen) {
    screen->setView(root);
    screen->inviteFriendsViewAllow = allow;
    screen->inviteFriendsViewNotAllow = notAllow;
    screen->viewContainer = container;
    screen->tableViewAddressBook = table;
    screen->footView = foot;
    screen->inviteView = invite;
    screen->viewBindingPhoneTips = tips;
    screen->labelBindTips = tipsLabel;
    screen->buttonBindPhone = bindPhone;
    screen->tipsInvite = overlay;
    screen->tipsBind = bindTip;
    using Screen = AddressBookInviteViewController;
    addScreenAction(*inviteButton, screen, &Screen::onButtonInvite, UIControlEventTouchUpInside);
    addScreenAction(*tipsBind, screen, &Screen::actionButtonBindingPhoneTips, UIControlEventTouchUpInside);
    addScreenAction(*tipsClose, screen, &Screen::actionRemoveBindingPhoneTips, UIControlEventTouchUpInside);
    addScreenAction(*open, screen, &Screen::onButtonOpenAddressBook, UIControlEventTouchUpInside);
    addScreenAction(*bindPhone, screen, &Screen::onButtonBindPhone, UIControlEventTouchUpInside);
    addScreenAction(*ensure, screen, &Screen::actionEnsureInvite, UIControlEventTouchUpInside);
    addScreenAction(*cancelBind, screen, &Screen::actionCancelBind, UIControlEventTouchUpInside);
  }
  return {root};
}

// A bound phone needs a user, his contact and a non-empty number.
bool hasBoundPhone(const std::shared_ptr<User>& user) {
  return user && user->contactsMsg && !user->contactsMsg->phone.empty();
}

}  // namespace

AddressBookInviteViewController::AddressBookInviteViewController() : BaseViewController(kName) {}

// Detaches the list first. Then it clears each service delegate only while the service still holds
// this screen's registration, cancelling that request; a delegate set since by another screen is
// left alone.
AddressBookInviteViewController::~AddressBookInviteViewController() {
  if (tableViewAddressBook) {
    tableViewAddressBook->setDataSource(nullptr);
    tableViewAddressBook->setDelegate(nullptr);
  }
  auto relations = RelationService::getInstance();
  if (relations->holdsGetAddressBookFriendsDelegate(asFriendsAsker_)) {
    relations->setGetAddressBookFriendsDelegate(nullptr);
    relations->cancelGetAddressBookFriends();
  }
  if (relations->holdsInviteAddressBookFriendsDelegate(asInviter_)) {
    relations->setInviteAddressBookFriendsDelegate(nullptr);
    relations->cancelInviteAddressBookFriends();
  }
  auto center = ShareCenter::getInstance();
  if (center->holdsSendSMSDelegate(asSmsAsker_)) center->setSendSMSDelegate(nullptr);
}

void AddressBookInviteViewController::registerClass() {
  UINib::registerBuilder(kName, buildAddressBookPage);
  ScreenTable::define<AddressBookInviteViewController, BaseViewController>(kName);
  using Screen = AddressBookInviteViewController;
  nameScreenActions(kName, screenAction("onButtonOpenAddressBook:", &Screen::onButtonOpenAddressBook),
                    screenAction("onButtonInvite:", &Screen::onButtonInvite),
                    screenAction("onButtonBindPhone:", &Screen::onButtonBindPhone),
                    screenAction("actionRemoveBindingPhoneTips:", &Screen::actionRemoveBindingPhoneTips),
                    screenAction("actionButtonBindingPhoneTips:", &Screen::actionButtonBindingPhoneTips),
                    screenAction("actionCancelBind:", &Screen::actionCancelBind),
                    screenAction("actionEnsureInvite:", &Screen::actionEnsureInvite));
  AddressBookAlreadyUserCell::registerNib();
  AddressBookNotUserCell::registerNib();
}

// The screen as a shared pointer of its own type, used wherever it registers itself as a data
// source or delegate.
std::shared_ptr<AddressBookInviteViewController> AddressBookInviteViewController::self() {
  return std::static_pointer_cast<AddressBookInviteViewController>(shared_from_this());
}

bool AddressBookInviteViewController::isBindingPhoneTipsShown() const {
  // Shown means attached to a view; add and remove use this to shift the list only once.
  return viewBindingPhoneTips && viewBindingPhoneTips->superview() != nullptr;
}

void AddressBookInviteViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  isFirstIn_ = true;
  // Hidden when access is already granted; startGetUserContacts shows it again if the contacts
  // then can't be read.
  inviteFriendsViewNotAllow->setHidden(KXAddressBookManager::defaultManager()->isGrantedAccessAddressBook());
  const Value& arguments = inputArguments();
  if (arguments.is_object() && arguments.contains("tag")) {
    // A "tag" argument fires the control tagged 100 higher, as if tapped: tag 3 triggers the
    // control with tag 103.
    const std::int64_t tag = ValueConversion::integerFromValue(arguments["tag"]) + 100;
    if (auto control = std::dynamic_pointer_cast<UIControl>(view()->viewWithTag(tag))) {
      control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
  }
  // Set here, once the outlets exist, with the reward amounts filled in.
  buttonBindPhone->setTitle("为帐号绑定手机，送" + reward(kBindPhoneRewardKind) + "Pibbet哦", UIControlStateNormal);
  labelBindTips->setText("立即获得" + reward(kInvitedBindsPhoneRewardKind) + "Pibbet");
}

void AddressBookInviteViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The list is reloaded on every appearance, not only when a reply comes in.
  tableViewAddressBook->reloadData();
}

void AddressBookInviteViewController::loadData() {
  // Only the first call after viewDidLoad acts, and it fills the list only when access was already
  // granted; otherwise the open button does it.
  if (!isFirstIn_) return;
  isFirstIn_ = false;
  if (inviteFriendsViewNotAllow->isHidden()) updateInviteFriendsView();
  initializeBindingPhoneTips();
}

void AddressBookInviteViewController::onButtonOpenAddressBook(UIControl&) {
  inviteFriendsViewNotAllow->setHidden(true);
  updateInviteFriendsView();
}

void AddressBookInviteViewController::updateInviteFriendsView() {
  // The foot bar is pinned to the container's bottom: a container 500 high and the 30-high bar put
  // it at y 470.
  const CGFloat height = viewContainer->bounds().size.height;
  CGRect foot = footView->frame();
  foot.origin.y = height - foot.size.height;
  footView->setFrame(foot);
  // Resets the tick count and parks the invite bar below the container before the list is hooked
  // up and filled.
  initCustomData();
  tableViewAddressBook->setDataSource(self());
  tableViewAddressBook->setDelegate(self());
  startGetUserContacts();
  updateFloatingView();
  initTipsView();
}

void AddressBookInviteViewController::initCustomData() {
  selectedNum_ = 0;
  isInviteViewShowed_ = false;
  CGRect bar = inviteView->frame();
  bar.origin.y = viewContainer->bounds().size.height;
  inviteView->setFrame(bar);
}

void AddressBookInviteViewController::startGetUserContacts() {
  auto contacts = KXAddressBookManager::defaultManager()->queryAllAddressBookContacts();
  // No contact list means no access, so the not-allowed view comes back.
  if (!contacts) {
    updateFloatingView();
    inviteFriendsViewNotAllow->setHidden(false);
    return;
  }
  inviteFriendsViewAllow->setHidden(false);
  // Removed and then re-added if due, so the bar reflects the current user and the list's frame is
  // shifted at most once.
  removeBindingPhoneTips();
  initializeBindingPhoneTips();
  // An empty book shows a toast and an empty list, and no request is sent.
  if (contacts->empty()) {
    KXToast::makeToast("通讯录为空", 0);
    updateFloatingView();
    tableViewAddressBook->reloadData();
    return;
  }
  const auto& me = UserCenter::myUserCenter()->myUser();
  // The user's own number is dropped only when he has bound one; otherwise "" removes none.
  sections_.setContacts(std::move(*contacts), hasBoundPhone(me) ? me->contactsMsg->phone : std::string());
  auto relations = RelationService::getInstance();
  auto me_ = self();
  // Recorded before registering, so the destructor can tell this registration from a later one.
  asFriendsAsker_ = std::static_pointer_cast<GetAddressBookFriendsDelegate>(me_);
  relations->setGetAddressBookFriendsDelegate(me_);
  // The request carries the book without the user's own number.
  relations->startGetAddressBookFriends(sections_.contacts());
  showLoading("加载中");
}

void AddressBookInviteViewController::didGetAddressBookFriendsSuccess(const std::vector<std::shared_ptr<User>>& friends) {
  auto center = UserCenter::myUserCenter();
  // The filter runs inside addUsers, so capturing the local center by reference is enough.
  sections_.addUsers(friends, [&center](const User& user) { return center->isMyself(user); });
  tableViewAddressBook->reloadData();
  updateFloatingView();
  dismissLoading();
}

void AddressBookInviteViewController::didGetAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>&) {
  // On failure no user is added, but section 1 is still rebuilt from the book, so every contact no
  // earlier reply matched can be invited.
  sections_.rebuildOthers();
  tableViewAddressBook->reloadData();
  dismissLoading();
}

// ---- The list ----

std::int64_t AddressBookInviteViewController::numberOfSectionsInTableView(UITableView&) { return 2; }

std::int64_t AddressBookInviteViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t section) {
  if (section == 0) return static_cast<std::int64_t>(sections_.users().size());
  // One more row than entries, because row 0 of section 1 is the reward hint.
  return static_cast<std::int64_t>(sections_.others().size()) + 1;
}

std::shared_ptr<UITableViewCell> AddressBookInviteViewController::hintCell(UITableView& tableView) {
  // The hint row is built once and then reused under its own identifier.
  if (auto reused = tableView.dequeueReusableCellWithIdentifier(kHintCellIdentifier)) return reused;
  const UIFont font = UIFont::systemFontOfSize(11);
  // Grey lead text followed by the reward in teal, both in the 11-point font.
  NSAttributedString text("受邀请的好友加入Kelvo并绑定手机号码后，",
                          inviting::colored(UIColor::colorWithWhite(165 / 255.0, 1), font));
  text.appendString("立送" + reward(kInvitedBindsPhoneRewardKind) + "Pibbet！", inviting::colored(tealColor(), font));
  return inviting::rewardHintCell(kHintCellIdentifier, tableView.bounds().size.width, kHintRowHeight, text);
}

std::shared_ptr<UITableViewCell> AddressBookInviteViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.section == 0) {
    auto cell = std::dynamic_pointer_cast<AddressBookAlreadyUserCell>(
        tableView.dequeueReusableCellWithIdentifier(AddressBookAlreadyUserCell::kReuseIdentifier));
    if (!cell) {
      // With no reusable row, a new one comes from the registered builder, whose first object is
      // the row.
      cell = std::dynamic_pointer_cast<AddressBookAlreadyUserCell>(
          UINib::nibWithNibName(AddressBookAlreadyUserCell::kName)->instantiateWithOwner(nullptr).front());
    }
    cell->setDelegate(self());
    cell->setContactsInfo(sections_.users()[static_cast<std::size_t>(indexPath.row)]);
    // The divider is hidden on the last user row: with 3 users, that is row 2.
    cell->imageViewCutLine->setHidden(indexPath.row + 1 == static_cast<std::int64_t>(sections_.users().size()));
    return cell;
  }
  if (indexPath.row == 0) return hintCell(tableView);
  auto cell = std::dynamic_pointer_cast<AddressBookNotUserCell>(
      tableView.dequeueReusableCellWithIdentifier(AddressBookNotUserCell::kReuseIdentifier));
  if (!cell) {
    cell = std::dynamic_pointer_cast<AddressBookNotUserCell>(
        UINib::nibWithNibName(AddressBookNotUserCell::kName)->instantiateWithOwner(nullptr).front());
  }
  cell->setDelegate(self());
  // Row 1 shows entry 0, since row 0 is the hint.
  cell->setContactsInfo(sections_.others()[static_cast<std::size_t>(indexPath.row - 1)]);
  return cell;
}

CGFloat AddressBookInviteViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // Only the hint row, section 1 row 0, has its own height.
  return indexPath.section == 1 && indexPath.row == 0 ? kHintRowHeight : kRowHeight;
}

CGFloat AddressBookInviteViewController::tableViewHeightForHeaderInSection(UITableView&, std::int64_t section) {
  const bool hasEntries = section == 0 ? !sections_.users().empty() : !sections_.others().empty();
  // An empty section gets neither height nor view, so its title disappears.
  return hasEntries ? kHeaderHeight : 0;
}

std::shared_ptr<UIView> AddressBookInviteViewController::tableViewViewForHeaderInSection(UITableView&,
                                                                                      std::int64_t section) {
  const bool hasEntries = section == 0 ? !sections_.users().empty() : !sections_.others().empty();
  if (!hasEntries) return nullptr;
  auto header = UIView::create(CGRectMake(0, 0, 320, kHeaderHeight));
  // A slate deep enough for the white section titles.
  header->setBackgroundColor(UIColor::colorWithRed(96 / 255.0, 125 / 255.0, 139 / 255.0, 1));
  auto label = UILabel::create(CGRectMake(20, 4, 90, 21));
  label->setText(section == 0 ? "已加入Kelvo" : "通讯录好友");
  label->setTextColor(UIColor::whiteColor());
  label->setFont(UIFont::systemFontOfSize(14));
  header->addSubview(label);
  return header;
}

void AddressBookInviteViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  // A tap anywhere on a contact row acts as a tap on its tick button; section 0 and the hint row
  // ignore it.
  if (indexPath.section != 1 || indexPath.row == 0) return;
  auto cell = std::dynamic_pointer_cast<AddressBookNotUserCell>(tableView.cellForRowAtIndexPath(indexPath));
  if (cell) cell->buttonSelectInvite->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

void AddressBookInviteViewController::scrollViewDidScroll(UIScrollView&) { updateFloatingView(); }

void AddressBookInviteViewController::updateFloatingView() {
  const CGFloat listHeight = tableViewAddressBook->bounds().size.height;
  const CGFloat footPosition =
      (static_cast<CGFloat>(sections_.users().size()) * kRowHeight + kHeaderHeight) - listHeight + kHeaderHeight;
  footView->setHidden(!(tableViewAddressBook->contentOffset().y < footPosition));
}

void AddressBookInviteViewController::updateInviteButtonView() {
  const CGFloat barHeight = inviteView->frame().size.height;
  const CGFloat containerHeight = viewContainer->bounds().size.height;
  std::weak_ptr<AddressBookInviteViewController> weak = self();
  // isInviteViewShowed_ makes each slide happen once per change of state, so the list never
  // shrinks or grows twice by the bar's height.
  if (selectedNum_ >= 1 && !isInviteViewShowed_) {
    isInviteViewShowed_ = true;
    // The animation holds the screen weakly; if the screen is gone when the block runs, nothing
    // moves.
    UIView::animateWithDuration(kInviteBarSeconds, [weak, barHeight, containerHeight] {
      auto screen = weak.lock();
      if (!screen) return;
      CGRect list = screen->tableViewAddressBook->frame();
      // Showing: the list loses the bar's height, the foot bar rises by it and the bar settles at
      // the container's bottom. With a 500-high container and the 50-high bar, that is y 450.
      list.size.height -= barHeight;
      screen->tableViewAddressBook->setFrame(list);
      CGRect foot = screen->footView->frame();
      foot.origin.y -= barHeight;
      screen->footView->setFrame(foot);
      CGRect bar = screen->inviteView->frame();
      bar.origin.y = containerHeight - barHeight;
      screen->inviteView->setFrame(bar);
    });
  } else if (selectedNum_ < 1 && isInviteViewShowed_) {
    isInviteViewShowed_ = false;
    // Hiding: the list regains the height at once, and only the foot bar and the invite bar slide
    // back down, the bar to just past the bottom.
    CGRect list = tableViewAddressBook->frame();
    list.size.height += barHeight;
    tableViewAddressBook->setFrame(list);
    UIView::animateWithDuration(kInviteBarSeconds, [weak, barHeight, containerHeight] {
      auto screen = weak.lock();
      if (!screen) return;
      CGRect foot = screen->footView->frame();
      foot.origin.y += barHeight;
      screen->footView->setFrame(foot);
      CGRect bar = screen->inviteView->frame();
      bar.origin.y = containerHeight;
      screen->inviteView->setFrame(bar);
    });
  }
}

// ---- Inviting ----

std::string AddressBookInviteViewController::smsLink() {
  std::string site = ServerConfig::shared()->siteURL();
  if (const auto scheme = site.find("://"); scheme != std::string::npos) site.erase(0, scheme + 3);
  if (const auto slash = site.find('/'); slash != std::string::npos) site.resize(slash);
  return site + "/app";
}

void AddressBookInviteViewController::onButtonInvite(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("3302", "3302");
  // Rebuilt on each tap from the ticked entries of section 1, skipping entries without a contact.
  // The contacts are kept for shareCenterSendSMSSuccess, which records them with the server.
  arrayInvitingContacts_.clear();
  selectedPhone_.clear();
  for (const auto& entry : inviting::selectedEntries(sections_.others())) {
    if (!entry->contacts) continue;
    arrayInvitingContacts_.push_back(entry->contacts);
    selectedPhone_.push_back(entry->contacts->phone);
  }
  auto center = ShareCenter::getInstance();
  auto me = self();
  // Recorded so the destructor clears the SMS delegate only while it is still this screen's.
  asSmsAsker_ = std::static_pointer_cast<ShareCenterSendSMSDelegate>(me);
  center->setSendSMSDelegate(me);
  // The fixed body is followed by the link and sent to every collected number.
  center->sendSMS(kSmsBody + smsLink(), selectedPhone_, ownerViewController());
}

void AddressBookInviteViewController::shareCenterSendSMSSuccess(ShareCenter&) {
  // The invite bar is updated from the current tick count before the server call.
  updateInviteButtonView();
  auto relations = RelationService::getInstance();
  auto me = self();
  asInviter_ = std::static_pointer_cast<InviteAddressBookFriendsDelegate>(me);
  relations->setInviteAddressBookFriendsDelegate(me);
  // Only the contacts of this send are recorded; either answer, success or failure, dismisses the
  // loading view.
  relations->startInviteAddressBookFriends(arrayInvitingContacts_);
  showLoading("邀请中");
}

// The SMS has already gone out when the record is made: either answer
// tells the user it was sent.
void AddressBookInviteViewController::didInviteAddressBookFriendsSuccess() {
  dismissLoading();
  KXToast::makeToast("您已成功发送了邀请信息", 0);
}

void AddressBookInviteViewController::didInviteAddressBookFriendsFail(const std::shared_ptr<ServiceResultObject>&) {
  didInviteAddressBookFriendsSuccess();
}

// ---- Binding a phone, and the one-time tips ----

void AddressBookInviteViewController::initializeBindingPhoneTips() {
  const auto& me = UserCenter::myUserCenter()->myUser();
  // The bind bar shows only if it was never closed, a user is signed in and he has no bound phone;
  // otherwise it is taken down.
  if (TipsEventManager::sharedManager()->existsTipsEvent(kBindBarEvent) || !me || hasBoundPhone(me)) {
    removeBindingPhoneTips();
  } else {
    addBindingPhoneTips();
  }
}

void AddressBookInviteViewController::addBindingPhoneTips() {
  if (isBindingPhoneTipsShown()) return;
  const CGFloat height = viewBindingPhoneTips->frame().size.height;
  // The bar takes the container's top at full screen width, and the list moves down and shrinks by
  // its height: with the 40-high bar, y 0 becomes 40.
  viewBindingPhoneTips->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, height));
  viewContainer->addSubview(viewBindingPhoneTips);
  CGRect list = tableViewAddressBook->frame();
  list.origin.y += height;
  list.size.height -= height;
  tableViewAddressBook->setFrame(list);
}

void AddressBookInviteViewController::removeBindingPhoneTips() {
  if (!isBindingPhoneTipsShown()) return;
  const CGFloat height = viewBindingPhoneTips->frame().size.height;
  viewBindingPhoneTips->removeFromSuperview();
  CGRect list = tableViewAddressBook->frame();
  // The exact reverse of addBindingPhoneTips, using the bar's current height.
  list.origin.y -= height;
  list.size.height += height;
  tableViewAddressBook->setFrame(list);
}

void AddressBookInviteViewController::actionRemoveBindingPhoneTips(UIControl&) {
  // Saving the event makes the dismissal last, because initializeBindingPhoneTips keeps the bar
  // away from then on.
  TipsEventManager::sharedManager()->saveTipsEvent(kBindBarEvent);
  removeBindingPhoneTips();
}

void AddressBookInviteViewController::actionButtonBindingPhoneTips(UIControl&) { openBindingPhone(); }

void AddressBookInviteViewController::onButtonBindPhone(UIControl&) { openBindingPhone(); }

void AddressBookInviteViewController::openBindingPhone() {
  // Made by class name through ScreenTable and pushed on the owner's navigation stack.
  pushOnOwner(ScreenTable::create("BindingPhoneViewController", "initWithNibName:bundle:",
                                  {std::string("BindingPhoneViewController")}));
}

void AddressBookInviteViewController::initTipsView() {
  auto tips = TipsEventManager::sharedManager();
  const auto& me = UserCenter::myUserCenter()->myUser();
  // A user without a bound phone gets only the bind alert, and only once. While that holds, the
  // invite overlay is never shown, even after the alert was seen.
  if (me && !hasBoundPhone(me)) {
    if (tips->existsTipsEvent(kBindAlertEvent)) return;
    const std::string rewardText = "立送" + reward(kBindPhoneRewardKind) + "Pibbet";
    std::weak_ptr<AddressBookInviteViewController> weak = self();
    auto alert = KXAlertView::initWithTitle("绑定手机" + rewardText, "绑定手机号可以让朋友找到你", 1, "知道了", "立刻绑定",
                                            [weak](std::int64_t buttonIndex) {
                                              // Either button marks the alert as seen; only the
                                              // second, index 1, opens binding.
                                              TipsEventManager::sharedManager()->saveTipsEvent(kBindAlertEvent);
                                              auto screen = weak.lock();
                                              if (screen && buttonIndex == 1) screen->openBindingPhone();
                                            });
    alert->highlightSubTitle(rewardText, UIColor::colorWithRed(1, 186 / 255.0, 0, 1));
    alert->show();
    return;
  }
  if (tips->existsTipsEvent(kInviteTipEvent)) return;
  auto owner = ownerViewController();
  // Needs an owner to cover, and is not added twice.
  if (!owner || tipsInvite->superview()) return;
  tipsInvite->setFrame(UIScreen::mainScreen()->bounds());
  owner->view()->addSubview(tipsInvite);
}

void AddressBookInviteViewController::actionEnsureInvite(UIControl&) {
  tipsInvite->removeFromSuperview();
  // Saved so initTipsView never adds the overlay again.
  TipsEventManager::sharedManager()->saveTipsEvent(kInviteTipEvent);
}

void AddressBookInviteViewController::actionCancelBind(UIControl&) {
  tipsBind->removeFromSuperview();
  // Closing the bind tip also counts as having seen the bind alert.
  TipsEventManager::sharedManager()->saveTipsEvent(kBindAlertEvent);
}

// ---- Other screens ----

void AddressBookInviteViewController::addressBookAlreadyUserCellDidTapUserHead(AddressBookAlreadyUserCell&,
                                                                             const std::shared_ptr<User>& user) {
  if (!user) return;
  // A tap on a row with no user opens nothing.
  pushOnOwner(ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                                  {std::static_pointer_cast<KVCObject>(user)}));
}

void AddressBookInviteViewController::pushOnOwner(const std::shared_ptr<UIViewController>& screen) {
  auto owner = ownerViewController();
  auto navigation = owner ? owner->navigationController() : nullptr;
  // Nothing is pushed without an owner, its navigation controller or a created screen.
  if (navigation && screen) navigation->pushViewController(screen, true);
}

// Both go through the one loading_ view, which is shown while a request runs.
void AddressBookInviteViewController::showLoading(const std::string& title) { loading_.show(title); }

void AddressBookInviteViewController::dismissLoading() { loading_.dismiss(); }

}  // namespace kelvo
