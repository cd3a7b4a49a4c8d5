/*
 * Drives the generic Weibo tab: it builds the page's views in code, pages friends from the social
 * client, matches each page with the app's users through a service and appends the result, and
 * manages the selection and the invite bar. A subclass supplies the account type, the page
 * settings, the texts and the notifications through virtual hooks that viewDidLoad and loadData
 * call. Friends flow from a notification into requestFriendsSuccess, then through the binding
 * relation service, then into weiboArray_ on a later main-thread turn. The table reads weiboArray_
 * behind a fixed reward row. Cells report ticks back through SinaCellDelegate, which keeps
 * selectNumber_ and slides the invite bar.
 */
#include "social/screen/WeiboInvitingViewController.h"

#include <utility>

#include "analytics/KXUMSAgent.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSRange.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "shell/hall/LoadMoreTableView.h"
#include "social/SdkManager.h"
#include "social/WeiboAccount.h"
#include "social/model/SelectSinaFriend.h"
#include "social/model/SinaFriend.h"
#include "social/screen/InvitingText.h"
#include "social/service/GetBindingRelationService.h"
#include "social/service/InviteWeiboFriendsService.h"

namespace kelvo {
namespace {

// Reward kinds passed to inviting::reward: the first is shown under the bind prompt, the second in
// the table's top row.
constexpr std::int64_t kBindRewardKind = 1;
constexpr std::int64_t kInvitedBindsRewardKind = 3;
constexpr double kInviteBarSlideSeconds = 0.2;
// The paging rule counts ten friends a page, whatever the page size asked.
constexpr std::int64_t kCountedPerPage = 10;
constexpr const char* kTopCellIdentifier = "TopCell";

UIColor weiboTeal() { return UIColor::colorWithRed(47 / 255.0, 143 / 255.0, 126 / 255.0, 1); }

// Both prompts share this layout over the full frame; the label and the button come back through
// the reference parameters so the caller can wire them as outlets.
std::shared_ptr<UIView> promptView(CGRect frame, std::shared_ptr<UILabel>& label, std::shared_ptr<UIButton>& button,
                                   const std::string& buttonTitle) {
  auto prompt = UIView::create(frame);
  prompt->setBackgroundColor(UIColor::whiteColor());
  label = inviting::addLabel(prompt, CGRectMake(30, 90, frame.size.width - 60, 44), "", 15,
                             UIColor::colorWithWhite(0.35, 1));
  button = inviting::addButton(prompt, CGRectMake(frame.size.width / 2 - 90, 170, 180, 42), buttonTitle,
                               UIColor::colorWithRed(0.85, 0.26, 0.2, 1));
  return prompt;
}

// The interface file: the friends table, the invite bar below the bottom,
// and the two prompts (added when due).
NibObjects buildWeiboPage(const std::shared_ptr<KVCObject>& owner) {
  // When the owner is not this class the cast gives null, and the views are still built and
  // returned but no outlets or actions are wired.
  auto screen = std::dynamic_pointer_cast<WeiboInvitingViewController>(owner);
  auto root = inviting::pageRoot();
  const CGFloat w = root->bounds().size.width;
  const CGFloat h = root->bounds().size.height;
  auto table = UITableView::create(root->bounds());
  root->addSubview(table);
  // The invite bar starts at y = h, just below the visible area; updateInviteView slides it up by
  // kInviteBarHeight once a friend is selected.
  auto invite = UIView::create(CGRectMake(0, h, w, WeiboInvitingViewController::kInviteBarHeight));
  invite->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  auto inviteButton = UIButton::create(CGRectMake(15, 10, w - 30, 40));
  inviteButton->setTitle(std::string("邀请微博好友"), UIControlStateNormal);
  inviteButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  inviteButton->setBackgroundColor(weiboTeal());
  invite->addSubview(inviteButton);
  root->addSubview(invite);
  std::shared_ptr<UILabel> bindLabel;
  std::shared_ptr<UIButton> bindButton;
  auto bind = promptView(root->bounds(), bindLabel, bindButton, "绑定新浪微博");
  auto pibbet = UILabel::create(CGRectMake(30, 134, w - 60, 24));
  pibbet->setTextAlignment(NSTextAlignment::Center);
  pibbet->setFont(UIFont::systemFontOfSize(18));
  pibbet->setTextColor(weiboTeal());
  bind->addSubview(pibbet);
  std::shared_ptr<UILabel> loginLabel;
  std::shared_ptr<UIButton> loginButton;
  auto login = promptView(root->bounds(), loginLabel, loginButton, "重新登录微博");
  if (screen) {
    screen->setView(root);
    screen->weiboTableView = table;
    screen->inviteView = invite;
    screen->bindView = bind;
    screen->bindLabel = bindLabel;
    screen->bindButton = bindButton;
    screen->labelPibbetNum = pibbet;
    screen->loginView = login;
    screen->loginLabel = loginLabel;
    screen->loginButton = loginButton;
    addScreenAction(*inviteButton, screen, &WeiboInvitingViewController::onButtonInvite, UIControlEventTouchUpInside);
    addScreenAction(*bindButton, screen, &WeiboInvitingViewController::bindWeibo, UIControlEventTouchUpInside);
    addScreenAction(*loginButton, screen, &WeiboInvitingViewController::loginWeibo, UIControlEventTouchUpInside);
  }
  return {root};
}

}  // namespace

WeiboInvitingViewController::WeiboInvitingViewController(std::string nibName)
    : BaseViewController(std::move(nibName)) {
  // The function-local static registers the page builder once per process, however many screens
  // are constructed, and C++ makes its initialization thread-safe.
  static const bool registered = [] {
    UINib::registerBuilder(kNibName, buildWeiboPage);
    return true;
  }();
  (void)registered;
}

WeiboInvitingViewController::~WeiboInvitingViewController() {
  // Removing the observers and clearing the table's data source and delegate stop notifications
  // and the table from calling back into this screen while it is destroyed.
  for (const auto token : observers_) NotificationCenter::defaultCenter()->removeObserver(token);
  if (weiboTableView) {
    weiboTableView->setDataSource(nullptr);
    weiboTableView->setDelegate(nullptr);
  }
  // Stops requests started with this screen as owner; their callbacks also lock a weak pointer and
  // return when the screen is gone.
  GetBindingRelationService::getInstance()->stopGetBindingRelation(this);
  InviteWeiboFriendsService::getInstance()->stopInviteWeiboFriends(this);
}

void WeiboInvitingViewController::registerActions() {
  using W = WeiboInvitingViewController;
  nameScreenActions(kNibName, screenAction("onButtonInvite:", &W::onButtonInvite),
                    screenAction("bindWeibo:", &W::bindWeibo), screenAction("loginWeibo:", &W::loginWeibo));
}

std::shared_ptr<WeiboInvitingViewController> WeiboInvitingViewController::self() {
  // shared_from_this needs the screen to be owned by a shared_ptr already, so self() works only
  // after construction, not inside the constructor.
  return std::static_pointer_cast<WeiboInvitingViewController>(shared_from_this());
}

void WeiboInvitingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The number alone: the prompt above it says what it is.
  labelPibbetNum->setText(std::to_string(inviting::reward(kBindRewardKind)));
  totalNumber_ = 0;
  isInviteViewShow_ = false;
  isFirstIn_ = true;
  isLoading_ = false;
  isAllLoaded_ = false;
  weiboArray_.clear();
  // These two are the subclass's hooks, so they run with its texts and observers;
  // initNotifications adds to observers_ each time viewDidLoad runs.
  setTipsView();
  initNotifications();
  // The load-more footer asks this screen, as its LoadMoreDelegate, whether a page is loading and
  // whether all pages are loaded.
  loadMoreView = LoadMoreTableView::create(CGRectMake(0, 0, 320, 40));
  loadMoreView->setDelegate(std::static_pointer_cast<LoadMoreDelegate>(self()));
  weiboTableView->setTableFooterView(loadMoreView);
  weiboTableView->setDataSource(self());
  weiboTableView->setDelegate(self());
  // Hidden here; loadData shows it again at its end.
  weiboTableView->setHidden(true);
}

void WeiboInvitingViewController::addPrompt(const std::shared_ptr<UIView>& prompt) {
  // A prompt that is already attached is left alone, so repeated loadData calls never stack a
  // second copy; the frame is stretched to the view's current size and keeps its origin.
  if (prompt->superview()) return;
  const CGSize size = view()->bounds().size;
  prompt->setFrame(CGRectMake(prompt->frame().origin.x, prompt->frame().origin.y, size.width, size.height));
  view()->addSubview(prompt);
}

void WeiboInvitingViewController::loadData() {
  const auto account = boundAccount();
  if (!account || account->weiboAccount.empty()) {
    addPrompt(bindView);
  } else {
    // Bound since the prompt went up (on this screen or elsewhere).
    if (isBindPromptShown()) bindView->removeFromSuperview();
    if (isFirstIn_) {
      if (SdkManager::sharedManager()->isValid(oauthType_)) {
        showLoading("获取微博好友信息中");
        weiboTableView->setHidden(false);
        requestFriends();
      } else {
        addPrompt(loginView);
      }
      // Cleared even when the log-in prompt went up, so later pages arrive only through
      // loginSuccess or load-more, not through another showing.
      isFirstIn_ = false;
    }
    // Keeps the hidden invite bar at the current bottom edge of the view.
    if (!isInviteViewShow_) {
      CGRect bar = inviteView->frame();
      bar.origin.y = view()->bounds().size.height;
      inviteView->setFrame(bar);
    }
  }
  // The table is shown on every call; a prompt is added as a subview after the table, so it covers
  // the table.
  weiboTableView->setHidden(false);
}

void WeiboInvitingViewController::bindWeibo(UIControl&) { ssoLogin(); }

void WeiboInvitingViewController::loginWeibo(UIControl&) { ssoLogin(); }

void WeiboInvitingViewController::requestFriends() {
  // Asks the client for limit_ friends at page dataOffset_; the answer comes back through the
  // subclass's notifications, not as a return value.
  SdkManager::sharedManager()->requestFriendsFromOffset(static_cast<int>(dataOffset_), static_cast<int>(limit_),
                                                        oauthType_);
}

void WeiboInvitingViewController::loginSuccess(const Value&) {
  // Reached for a bound account whose token had expired: the prompt goes, and the page at the
  // current dataOffset_ is asked for again.
  if (isLoginPromptShown()) loginView->removeFromSuperview();
  showLoading("获取微博好友信息中");
  requestFriends();
}

void WeiboInvitingViewController::requestFriendsSuccess(const Value& object) {
  totalNumber_ = ValueConversion::integerFromValue(object.is_object() && object.contains("user_total_number")
                                                       ? object["user_total_number"]
                                                       : Value());
  std::vector<std::shared_ptr<SelectSinaFriend>> page;
  // A reply without a user_infos array gives an empty page, which is still sent to the service;
  // fields missing from a record become empty strings.
  const Value* records = object.is_object() ? DataServiceTool::arrayFromJsonObject(object, "user_infos") : nullptr;
  if (records) {
    for (const auto& record : *records) {
      auto weiboFriend = std::make_shared<SinaFriend>();
      weiboFriend->sinaUid = DataServiceTool::stringFromJsonObject(record, "idstr").value_or("");
      weiboFriend->sinaNickName = DataServiceTool::stringFromJsonObject(record, "screen_name").value_or("");
      weiboFriend->sinaHeadUrl = DataServiceTool::stringFromJsonObject(record, "profile_image_url").value_or("");
      auto entry = std::make_shared<SelectSinaFriend>();
      entry->sinaFriend = weiboFriend;
      page.push_back(entry);
    }
  }
  std::weak_ptr<WeiboInvitingViewController> weak = self();
  // The service returns the page matched with the app's users, and only that result, not the raw
  // page, joins the list.
  GetBindingRelationService::getInstance()->startGetBindingRelation(
      page, WeiboAccount::kSinaWeibo, self(),
      [weak](const GetBindingRelationService::Friends& friends, const std::shared_ptr<ServiceResultObject>& result) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->dismissLoading();
        // Cleared before either branch so the footer can ask again; on failure the page is dropped
        // and dataOffset_ stays, so the next load-more asks for the same page.
        screen->isLoading_ = false;
        if (result->code != 0) {
          KXToast::makeToast(result->detail.value_or(""), 0);
          screen->loadMoreView->loadMoreTabelDataSourceDidFinishedLoading();
          return;
        }
        // The page joins the list on a later turn, after this reply's handler.
        dispatchMainAsync([weak, friends] {
          auto later = weak.lock();
          if (!later) return;
          later->weiboArray_.insert(later->weiboArray_.end(), friends.begin(), friends.end());
          // With a total of 25: page 1 gives 10 < 25 and moves to offset 2, page 2 gives 20 < 25
          // and moves to offset 3, and page 3 gives 30, so all is loaded.
          if (later->dataOffset_ * kCountedPerPage < later->totalNumber_) {
            later->isAllLoaded_ = false;
            ++later->dataOffset_;
          } else {
            later->isAllLoaded_ = true;
          }
          later->weiboTableView->reloadData();
          later->loadMoreView->loadMoreTabelDataSourceDidFinishedLoading();
        });
      });
}

void WeiboInvitingViewController::requestFriendsFail() {
  // dataOffset_ is left as it was, so a retry asks for the same page.
  dismissLoading();
  isLoading_ = false;
  loadMoreView->loadMoreTabelDataSourceDidFinishedLoading();
}

bool WeiboInvitingViewController::loadMoreTabelDataSource(LoadMoreTableView& footer) {
  // With an invalid token the sign-on starts instead, and the footer is told at once that loading
  // finished; true is returned either way.
  if (SdkManager::sharedManager()->isValid(oauthType_)) {
    isLoading_ = true;
    requestFriends();
  } else {
    ssoLogin();
    footer.loadMoreTabelDataSourceDidFinishedLoading();
  }
  return true;
}

std::optional<bool> WeiboInvitingViewController::loadMoreTableDataSourceAllLoaded(LoadMoreTableView&) {
  return isAllLoaded_;
}

std::optional<bool> WeiboInvitingViewController::loadMoreTableDataSourceIsLoading(LoadMoreTableView&) {
  return isLoading_;
}

std::int64_t WeiboInvitingViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // One extra row for the reward row at index 0: with 3 friends there are 4 rows, and row 3 shows
  // weiboArray_[2].
  return static_cast<std::int64_t>(weiboArray_.size()) + 1;
}

std::shared_ptr<UITableViewCell> WeiboInvitingViewController::getTopCell() {
  // Built once and cached, so the reward number is read only on the first build.
  if (topCell_) return topCell_;
  const std::string number = std::to_string(inviting::reward(kInvitedBindsRewardKind));
  const std::string text = "邀请的好友绑定微博后立即赠送" + number + "Pibbet哦!";
  NSAttributedString styled(text, inviting::colored(UIColor::colorWithWhite(165 / 255.0, 1),
                                                               UIFont::systemFontOfSize(14)));
  // The number and its unit, from the 14th character on.
  styled.addAttributes(inviting::colored(UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 182 / 255.0, 1)),
                       NSMakeRange(14, number.size() + std::string("Pibbet").size()));
  topCell_ =
      inviting::rewardHintCell(kTopCellIdentifier, UIScreen::mainScreen()->bounds().size.width, kTopRowHeight, styled);
  return topCell_;
}

std::shared_ptr<UITableViewCell> WeiboInvitingViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row == 0) return getTopCell();
  auto cell = std::dynamic_pointer_cast<SinaCell>(tableView.dequeueReusableCellWithIdentifier(SinaCell::kReuseIdentifier));
  if (!cell) {
    cell = std::dynamic_pointer_cast<SinaCell>(UINib::nibWithNibName(SinaCell::kName)->instantiateWithOwner(nullptr).front());
  }
  // Set on every call because a dequeued cell may have served another row; the entry carries its
  // own selection flag.
  cell->setDelegate(std::static_pointer_cast<SinaCellDelegate>(self()));
  cell->setSinaFriend(weiboArray_[static_cast<std::size_t>(indexPath.row - 1)]);
  return cell;
}

CGFloat WeiboInvitingViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.row == 0 ? kTopRowHeight : kFriendRowHeight;
}

void WeiboInvitingViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  if (loadMoreView) loadMoreView->loadMorescrollViewDidScroll(scrollView);
}

void WeiboInvitingViewController::sinaCellIsSelect(SinaCell&, bool isSelect) {
  // Moves by one per tick or untick; the bar slides only when the count crosses between zero and
  // one.
  selectNumber_ += isSelect ? 1 : -1;
  updateInviteView();
}

// True once five are selected: with 5, 5 > 4 holds and the cell refuses a sixth; with 4 it allows
// one more.
bool WeiboInvitingViewController::sinaCellSelectMaxNumber(SinaCell&) { return selectNumber_ > kMaxSelection - 1; }

void WeiboInvitingViewController::updateInviteView() {
  // The height is read now and captured, so the animation uses the view's height at the moment of
  // the change.
  const CGFloat height = view()->bounds().size.height;
  std::weak_ptr<WeiboInvitingViewController> weak = self();
  // Acts only on a change of state: going from 0 to 1 slides the bar up, 1 to 2 does nothing, and
  // 1 to 0 slides it down.
  if (selectNumber_ < 1 && isInviteViewShow_) {
    isInviteViewShow_ = false;
    UIView::animateWithDuration(kInviteBarSlideSeconds, [weak, height] {
      auto screen = weak.lock();
      if (!screen) return;
      CGRect list = screen->weiboTableView->frame();
      list.size.height = height;
      screen->weiboTableView->setFrame(list);
      CGRect bar = screen->inviteView->frame();
      bar.origin.y = height;
      screen->inviteView->setFrame(bar);
    });
  } else if (selectNumber_ >= 1 && !isInviteViewShow_) {
    isInviteViewShow_ = true;
    UIView::animateWithDuration(kInviteBarSlideSeconds, [weak, height] {
      auto screen = weak.lock();
      if (!screen) return;
      CGRect list = screen->weiboTableView->frame();
      // The table shrinks by the bar's 60 points so its last rows are not hidden under the bar.
      list.size.height = height - kInviteBarHeight;
      screen->weiboTableView->setFrame(list);
      CGRect bar = screen->inviteView->frame();
      bar.origin.y = height - kInviteBarHeight;
      screen->inviteView->setFrame(bar);
    });
  }
}

std::vector<std::shared_ptr<SelectSinaFriend>> WeiboInvitingViewController::getSelectArray() const {
  return inviting::selectedEntries(weiboArray_);
}

void WeiboInvitingViewController::changeSelectState() {
  // Clears the flag on every loaded entry; the counter is reset separately by the caller.
  for (const auto& entry : weiboArray_) entry->isSelected = false;
}

void WeiboInvitingViewController::onButtonInvite(UIControl&) {
  // Stays 0 unless the account type is Sina, which also logs an analytics event.
  int serverType = 0;
  if (oauthType_ == SdkManager::kSinaWeibo) {
    KXUMSAgent::getInstance()->logEvent("3304", "3304");
    serverType = WeiboAccount::kSinaWeibo;
  }
  const auto selected = getSelectArray();
  std::vector<std::string> names;
  // Each selected friend becomes "@" plus the nickname plus a space, and the list goes to the
  // client before the server is told.
  for (const auto& entry : selected) names.push_back("@" + entry->sinaFriend->sinaNickName + " ");
  SdkManager::sharedManager()->inviteFriends(names, oauthType_);
  showLoading("邀请微博好友中");
  std::weak_ptr<WeiboInvitingViewController> weak = self();
  InviteWeiboFriendsService::getInstance()->startInviteWeiboFriends(
      selected, serverType, self(), [weak](const std::shared_ptr<ServiceResultObject>& result) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->dismissLoading();
        // On failure the selection and the bar stay, so the user can invite again.
        if (result->code != 0) {
          KXToast::makeToast(result->detail.value_or(""), 0);
          return;
        }
        KXToast::makeToast(kInvitedToast, 1);
        // On success the flags, the counter and the bar are reset, and the table is reloaded so no
        // row shows a tick.
        screen->changeSelectState();
        screen->selectNumber_ = 0;
        screen->updateInviteView();
        screen->weiboTableView->reloadData();
      });
}

// Every loading view of this tab goes through the one loading_ slot.
void WeiboInvitingViewController::showLoading(const std::string& title) { loading_.show(title); }

void WeiboInvitingViewController::dismissLoading() { loading_.dismiss(); }

}  // namespace kelvo
