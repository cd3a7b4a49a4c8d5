/*
 * Shows three leaderboards (tab tags 11–13), each with up to three periods (tags 21–23), and marks
 * where the logged-in user stands. Each fetched list is cached under the request id from
 * getRequestRankId, so switching tabs shows a cached list at once and asks RankService only when
 * none is cached. When a list arrives, updateCurrentUserWithSource finds the user's entry,
 * compares its place with the place saved for that tab and sets the up/down/same arrow. The nine
 * saved places are kept in user defaults by the back button and read back in viewDidLoad. Floating
 * bars keep the user's row in view while the table scrolls. The share button renders an off-screen
 * card into a picture, and a long press on another user offers a report, logging in first if
 * needed.
 */
#include "daily/screen/RankingViewController.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "capture/service/CachePhotoService.h"
#include "daily/service/RankGettingService.h"
#include "daily/view/RankShareView.h"
#include "daily/view/RankViewParts.h"
#include "daily/view/UserRankView.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "account/manager/UserDefaultHandler.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "social/UserShareObject.h"
#include "web/screen/WebScreenInterface.h"

namespace kelvo {
namespace {

constexpr CGFloat kRankTabsHeight = 40;
constexpr CGFloat kDateTabsHeight = 34;
// onRankTypeSelected subtracts 10 from a tab's tag, so the tab tagged 11 is rank type 1 and 13 is
// rank type 3.
constexpr std::int64_t kFirstRankTag = 11;
// onDateTypeSelected subtracts 20 in the same way, so tag 21 is period 1.
constexpr std::int64_t kFirstDateTag = 21;
constexpr std::int32_t kShareSource = 3;
// sharePayload gives this share type the share text as its title; every other type gets
// kShareTitle.
constexpr std::int32_t kShareTypeTimeline = 4;
constexpr const char* kShareKey = "kelvo";
constexpr const char* kShareTitle = "Kelvo作业";
constexpr const char* kShareScreen = "SoftwareShareViewController";
constexpr const char* kLandingPath = "appdownload/app_weixin_share";
constexpr const char* kNoEntryPicture = "image_rank_share_background_none";
constexpr const char* kRankTabTitles[] = {"优解达人", "采纳之星", "Pibbet土豪"};
constexpr const char* kDateTabTitles[] = {"总榜", "今日", "本周"};

// getRequestRankId returns 0 for any pair outside 1..3, so all such pairs share the key "0".
std::string listKey(std::int64_t listId) { return std::to_string(static_cast<int>(listId)); }

// Both ends of the range count as outside. Such a place moves the user's bar below the table and
// takes one row off the table.
bool outsideTheList(std::int64_t place) {
  return place >= RankingViewController::kFirstOutPlace && place <= RankingViewController::kLastOutPlace;
}

// Covers the given frame with black at 70% opacity, a picture near the top-right corner and four
// lines of centred text below it. initGuideView adds it to the screen.
std::shared_ptr<UIView> buildGuide(CGRect frame) {
  auto guide = UIView::create(frame);
  guide->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
  auto picture = UIImageView::create(CGRectMake(frame.size.width - 150, 70, 130, 110));
  picture->setImage(UIImage::imageNamed("image_rank_guide"));
  guide->addSubview(picture);
  auto text = UILabel::create(CGRectMake(20, 190, frame.size.width - 40, 100));
  text->setNumberOfLines(4);
  text->setTextAlignment(NSTextAlignment::Center);
  text->setTextColor(UIColor::whiteColor());
  text->setFont(UIFont::systemFontOfSize(15));
  // On a plate of its own, so that the rows do not show through the words.
  text->setBackgroundColor(ColorStyle::readablePlateColor());
  text->layer()->setCornerRadius(8);
  text->layer()->setMasksToBounds(true);
  text->setText("答题、被采纳都能登上排行榜\n点右上角分享你的名次\n长按他人可举报刷榜\n轻触屏幕关闭");
  guide->addSubview(text);
  return guide;
}

// Builds the screen's views for the registered name kName. The title bar comes first, then the
// rank tab bar, the period bar and the table filling the rest. Outlets and actions are wired only
// when the owner is a RankingViewController.
NibObjects buildRankingScreen(const std::shared_ptr<KVCObject>& ownerObject) {
  auto ui = WebScreenInterface::withTitleBar("分享", false);
  ui.labelTitle->setText(RankingViewController::kTitle);
  const CGFloat w = ui.pageArea->bounds().size.width;
  const CGFloat h = ui.pageArea->bounds().size.height;
  auto owner = std::dynamic_pointer_cast<RankingViewController>(ownerObject);
  if (auto screen = std::dynamic_pointer_cast<UIViewController>(ownerObject)) screen->setView(ui.view);
  ui.pageArea->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
  auto rankBar = UIView::create(CGRectMake(0, 0, w, kRankTabsHeight));
  rankBar->setBackgroundColor(UIColor::whiteColor());
  ui.pageArea->addSubview(rankBar);
  auto dateBar = UIView::create(CGRectMake(0, kRankTabsHeight, w, kDateTabsHeight));
  dateBar->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
  ui.pageArea->addSubview(dateBar);
  auto table = UITableView::create(
      CGRectMake(0, kRankTabsHeight + kDateTabsHeight, w, h - kRankTabsHeight - kDateTabsHeight),
      UITableViewStyle::Plain);
  table->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
  ui.pageArea->addSubview(table);
  // Any other owner gets the bare views with no tabs, bars or actions.
  if (!owner) return {ui.view};
  for (std::size_t i = 0; i < 3; ++i) {
    auto tab = UIButton::create(CGRectMake(w / 3 * static_cast<CGFloat>(i), 0, w / 3, kRankTabsHeight));
    tab->setTag(kFirstRankTag + static_cast<std::int64_t>(i));
    tab->setTitle(kRankTabTitles[i], UIControlStateNormal);
    tab->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    addScreenAction(*tab, owner, &RankingViewController::onRankTypeSelected, UIControlEventTouchUpInside);
    rankBar->addSubview(tab);
    owner->rankButtons[i] = tab;
    // Each period tab starts at x 0 with a third of the width. layoutDateButtons sets the real x
    // and width once the rank type is known.
    auto period = UIButton::create(CGRectMake(0, 4, w / 3, kDateTabsHeight - 8));
    period->setTag(kFirstDateTag + static_cast<std::int64_t>(i));
    period->setTitle(kDateTabTitles[i], UIControlStateNormal);
    period->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    addScreenAction(*period, owner, &RankingViewController::onDateTypeSelected, UIControlEventTouchUpInside);
    dateBar->addSubview(period);
    owner->dateButtons[i] = period;
  }
  owner->rankingTable = table;
  owner->buttonBack = ui.buttonBack;
  owner->buttonShare = ui.buttonRight;
  addScreenAction(*ui.buttonBack, owner, &RankingViewController::onButtonBack, UIControlEventTouchUpInside);
  if (ui.buttonRight) {
    addScreenAction(*ui.buttonRight, owner, &RankingViewController::onShareSelected, UIControlEventTouchUpInside);
  }
  const CGRect tableFrame = table->frame();
  // These bars start at the table's top and bottom edges and stay hidden. layoutTable moves the
  // bottom two whenever the table changes height.
  owner->userTopView = UserRankView::create(CGRectMake(0, tableFrame.origin.y, w, UserRankView::kHeight));
  owner->userBottomView = UserRankView::create(
      CGRectMake(0, CGRectGetMaxY(tableFrame) - UserRankView::kHeight, w, UserRankView::kHeight));
  owner->userOutRankView = UserOutRankView::create(
      CGRectMake(0, CGRectGetMaxY(tableFrame) - UserRankView::kHeight, w, UserRankView::kHeight));
  const std::shared_ptr<UIView> bars[] = {owner->userTopView, owner->userBottomView, owner->userOutRankView};
  for (const auto& bar : bars) {
    bar->setHidden(true);
    ui.pageArea->addSubview(bar);
  }
  // The card is photographed off the screen's edge.
  owner->shareView = RankShareView::create(CGRectMake(w, 0, RankShareView::kWidth, RankShareView::kHeight));
  owner->shareView->setHidden(true);
  ui.view->addSubview(owner->shareView);
  // Built now but not shown. initGuideView adds it only the first time a list loads under
  // kGuideKey.
  owner->viewGuide = buildGuide(ui.view->bounds());
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, owner, &RankingViewController::onTapGuideView);
  owner->viewGuide->addGestureRecognizer(tap);
  return {ui.view};
}

}  // namespace

RankingViewController::RankingViewController() : BaseViewController(kName) {}

// Cancels any ranking request made for this object, removes it as the service delegate and stops
// its report. It then detaches the load view and the table, so none of them keeps calling back
// into a screen that is going away.
RankingViewController::~RankingViewController() {
  KXUMSAgent::getInstance()->logPageEnd(kName);
  auto service = RankService::getInstance();
  const auto* me = static_cast<const GetRankingDataDelegate*>(this);
  service->cancelGetRankingData(me);
  service->clearGetRankingDataDelegate(me);
  RankGettingService::getInstance()->stopReportRank(this);
  if (firstLoadView_) firstLoadView_->setDelegate({});
  if (rankingTable) {
    rankingTable->setDataSource(nullptr);
    rankingTable->setDelegate(nullptr);
  }
}

// The action names map selector-style strings to the same handlers that buildRankingScreen wires
// directly.
void RankingViewController::registerClass() {
  UINib::registerBuilder(kName, buildRankingScreen);
  RankTopCell::registerNib();
  RankCell::registerNib();
  ScreenTable::define<RankingViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("onButtonBack:", &RankingViewController::onButtonBack),
                    screenAction("onDateTypeSelected:", &RankingViewController::onDateTypeSelected),
                    screenAction("onRankTypeSelected:", &RankingViewController::onRankTypeSelected),
                    screenAction("onShareSelected:", &RankingViewController::onShareSelected),
                    screenAction("onTapGuideView:", &RankingViewController::onTapGuideView));
}

// Returns 0 when either type is outside 1..3. Otherwise it reads the table row by rank type and
// the column by period, so rank type 2 with period 3 reads s_rankTable[1][2].
std::int64_t RankingViewController::getRequestRankId(std::int64_t rankType, std::int32_t dateType) {
  if (rankType < 1 || rankType > 3 || dateType < 1 || dateType > 3) return 0;
  return s_rankTable[rankType - 1][dateType - 1];
}

// Returns a reference so callers can store into it. Both types are clamped to 1..3, so a period of
// 0 reads and writes column 0 instead of leaving the array.
std::int64_t& RankingViewController::savedPlace(std::int64_t rankType, std::int32_t dateType) {
  return rankPosition_[static_cast<std::size_t>(std::clamp<std::int64_t>(rankType, 1, 3) - 1)]
                      [static_cast<std::size_t>(std::clamp<std::int32_t>(dateType, 1, 3) - 1)];
}

// Reads through the same clamped lookup as savedPlace.
std::int64_t RankingViewController::savedPosition(std::int64_t rankType, std::int32_t dateType) const {
  return const_cast<RankingViewController*>(this)->savedPlace(rankType, dateType);
}

// Resets every piece of state, then restores saved places, wires the table and pull-to-refresh,
// and opens rank type 2.
void RankingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  KXUMSAgent::getInstance()->logPageStart(kName);
  if (buttonBack) ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  dataSource_.clear();
  currentRankType_ = 1;
  currentDateType_ = 1;
  currentUser_ = nullptr;
  isRefreshing_ = false;
  currentPosition_ = -1;
  rankChangeType_ = 0;
  // layoutTable always starts from this first frame, so repeated relayouts do not keep shrinking
  // the table.
  tableArea_ = rankingTable->frame();

  // The saved places of the last visit left by the back button.
  for (auto& row : rankPosition_) row.fill(-1);
  rankUserId_.clear();
  // The stored record is the flat list of nine places written by onButtonBack. Index i is rank
  // type i/3+1 and period i%3+1, so index 5 is rank type 2, period 3. A missing or non-numeric
  // entry stays -1, meaning no saved place.
  const Value info = UserDefaults::standardUserDefaults()->objectForKey(kRankInfoKey);
  if (info.is_object()) {
    if (auto id = info.find("userId"); id != info.end() && id->is_string()) rankUserId_ = id->get<std::string>();
    if (auto ranks = info.find("userRanks"); ranks != info.end() && ranks->is_array()) {
      for (std::size_t i = 0; i < 9 && i < ranks->size(); ++i) {
        if ((*ranks)[i].is_number()) rankPosition_[i / 3][i % 3] = (*ranks)[i].get<std::int64_t>();
      }
    }
  }

  const auto me = std::static_pointer_cast<RankingViewController>(shared_from_this());
  rankingTable->registerNib(RankTopCell::kNibName, RankTopCell::kReuseIdentifier);
  rankingTable->registerNib(RankCell::kNibName, RankCell::kReuseIdentifier);
  rankingTable->setDataSource(me);
  rankingTable->setDelegate(me);
  std::weak_ptr<RankingViewController> weak = me;
  refreshManager_ = KXRefreshViewManager::initWithScrollView(rankingTable, KXRefreshViewManager::kStyleHeader);
  // Captures a weak pointer so the refresh manager's block does not keep the screen alive.
  refreshManager_->setHeaderBeginBlock([weak](KXRefreshViewManager&) {
    auto self = weak.lock();
    if (!self) return;
    self->isRefreshing_ = true;
    // Stores the current place as the saved one before refetching. When the new list arrives, the
    // arrow then shows the change since this refresh: saved 8, now 5, gives up.
    self->savedPlace(self->currentRankType_, self->currentDateType_) = self->currentPosition_;
    self->requestDataSource(self->currentRankType_, self->currentDateType_);
  });

  firstLoadView_ = FirstLoadView::initWithLoadingText(
      FirstLoadView::kDefaultLoadingText,
      CommonUtil::getRealFitRectx(0, 64, rankingTable->frame().size.width, 504));
  firstLoadView_->setBackgroundColor(ColorStyle::refreshTableViewBackgroundColor());
  firstLoadView_->setDelegate(me);
  view()->addSubview(firstLoadView_);
  firstLoadView_->startLoading();

  // Changing the rank type also resets the period to 1, so the screen opens on rank type 2's first
  // period.
  changeRankType(2);
}

void RankingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (!rankingTable) return;
  // One may have logged in meanwhile.
  const RankUsers* list = getDataSourceWithRankType(currentRankType_, currentDateType_);
  // Does nothing when the current list has not loaded or is empty.
  if (list && !list->empty()) {
    updateCurrentUserWithSource(list);
    updateFloatingRankView();
    rankingTable->reloadData();
  }
}

// ---- Tabs ----

void RankingViewController::onRankTypeSelected(UIControl& sender) {
  const std::int64_t type = sender.tag() - 10;
  // Tapping the rank type already shown does nothing.
  if (type == currentRankType_) return;
  changeRankType(type);
}

// resetRankButtonState must run before resetDateButtonState, because it sets the period back to 1,
// which the period tabs then show as selected.
void RankingViewController::changeRankType(std::int64_t rankType) {
  currentRankType_ = rankType;
  resetRefreshViewState();
  resetRankButtonState();
  resetDateButtonState();
  reloadRankingData();
  relayoutRankingTable();
}

void RankingViewController::onDateTypeSelected(UIControl& sender) {
  const auto type = static_cast<std::int32_t>(sender.tag() - 20);
  // Tapping the period already shown does nothing and sends no request.
  if (type == currentDateType_) return;
  currentDateType_ = type;
  resetRefreshViewState();
  resetDateButtonState();
  reloadRankingData();
  relayoutRankingTable();
}

void RankingViewController::resetRankButtonState() {
  // Every rank type change starts on period 1. This also means the third period tab, hidden for
  // rank type 3, is never the selected one.
  currentDateType_ = 1;
  for (std::size_t i = 0; i < rankButtons.size(); ++i) {
    const auto& tab = rankButtons[i];
    if (!tab) continue;
    if (tab->tag() - 10 == currentRankType_) {
      tab->setTitleColor(ColorStyle::rankSelectedTitleColor(), UIControlStateNormal);
      // The first two tabs use the left selected background and the third uses the right one.
      tab->setBackgroundImage(UIImage::imageNamed(i < 2 ? "image_rank_left_down" : "image_rank_right_down"),
                              UIControlStateNormal);
    } else {
      tab->setTitleColor(ColorStyle::rankNomalTitleColor(), UIControlStateNormal);
      tab->setBackgroundImage(nullptr, UIControlStateNormal);
    }
  }
}

void RankingViewController::resetDateButtonState() {
  for (const auto& tab : dateButtons) {
    if (!tab) continue;
    const bool selected = tab->tag() - 20 == currentDateType_;
    tab->setTitleColor(selected ? ColorStyle::tabSelectedTitleColor() : ColorStyle::tabNormalTitleColor(),
                       UIControlStateNormal);
    tab->setBackgroundImage(UIImage::imageNamed(selected ? "image_tab_selected" : "image_tab_normal"),
                            UIControlStateNormal);
  }
  const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
  // Rank type 3 shows two period tabs at half the screen each, and the second is retitled. Rank
  // type 2 shows all three at a third each. For rank type 1, neither branch runs, so width, title
  // and visibility stay as the last rank type left them.
  if (currentRankType_ == 3) {
    constraintDateTypeWidth = screenWidth * 0.5;
    if (dateButtons[1]) dateButtons[1]->setTitle("周榜", UIControlStateNormal);
    if (dateButtons[2]) dateButtons[2]->setHidden(true);
  } else if (currentRankType_ == 2) {
    constraintDateTypeWidth = screenWidth * 0.33;
    if (dateButtons[1]) dateButtons[1]->setTitle("今日", UIControlStateNormal);
    if (dateButtons[2]) dateButtons[2]->setHidden(false);
  }
  layoutDateButtons();
}

// For example, on a 320-wide screen with rank type 3, width is 160 and two tabs are shown. The
// group starts at (320 − 320)/2 = 0, and the tabs land at x 6 and 166, each 148 wide.
void RankingViewController::layoutDateButtons() {
  // The period tabs, each of the bar's width, centred as a group.
  std::size_t shown = 0;
  for (const auto& tab : dateButtons) shown += tab && !tab->isHidden();
  const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
  // A width of 0 or less falls back to a third of the screen.
  const CGFloat width = constraintDateTypeWidth > 0 ? constraintDateTypeWidth : screenWidth / 3;
  CGFloat x = (screenWidth - width * static_cast<CGFloat>(shown)) / 2;
  for (const auto& tab : dateButtons) {
    if (!tab || tab->isHidden()) continue;
    CGRect frame = tab->frame();
    frame.origin.x = x + 6;
    frame.size.width = width - 12;
    tab->setFrame(frame);
    x += width;
  }
}

void RankingViewController::resetRefreshViewState() {
  if (refreshManager_) refreshManager_->endRefresh();
}

// ---- Lists ----

void RankingViewController::reloadRankingData() {
  isRefreshing_ = false;
  // Hides the load view first. It is started again below only when a request is actually sent.
  if (firstLoadView_) firstLoadView_->loadSuccess();
  const RankUsers* list = getDataSourceWithRankType(currentRankType_, currentDateType_);
  updateCurrentUserWithSource(list);
  // Another list starts at its top: the last one's offset may lie past its end.
  rankingTable->setContentOffset(CGPointMake(0, 0));
  updateFloatingRankView();
  rankingTable->reloadData();
  if (!list) {
    if (firstLoadView_) firstLoadView_->startLoading();
    requestDataSource(currentRankType_, currentDateType_);
  }
}

void RankingViewController::requestDataSource(std::int64_t rankType, std::int32_t dateType) {
  auto service = RankService::getInstance();
  // Registers as the delegate before every request. The rank type and period sent here come back
  // in the callbacks, so a reply can be matched to its tab.
  service->setGetRankingDataDelegate(std::static_pointer_cast<RankingViewController>(shared_from_this()));
  service->startGetRankingData(getRequestRankId(rankType, dateType), rankType, dateType);
}

void RankingViewController::setDataSourceWithData(const RankUsers& users, std::int64_t rankType,
                                                  std::int32_t dateType) {
  // Pairs that map to the same request id overwrite one entry.
  dataSource_[listKey(getRequestRankId(rankType, dateType))] = users;
}

// Null means the list was never fetched. An empty list means it was fetched and came back empty.
const RankUsers* RankingViewController::getDataSourceWithRankType(std::int64_t rankType,
                                                                  std::int32_t dateType) const {
  const auto found = dataSource_.find(listKey(getRequestRankId(rankType, dateType)));
  return found == dataSource_.end() ? nullptr : &found->second;
}

// The load view's retry. Like pull-to-refresh, it saves the current place first so the arrow
// compares against it.
void RankingViewController::reloadData(FirstLoadView&) {
  savedPlace(currentRankType_, currentDateType_) = currentPosition_;
  requestDataSource(currentRankType_, currentDateType_);
}

void RankingViewController::didGetRankingDataSuccess(const RankUsers& users, std::int64_t rankType,
                                                     std::int64_t dateType, std::int64_t) {
  const auto date = static_cast<std::int32_t>(dateType);
  // Every reply is cached, even one for a tab the user has since left, so returning to that tab
  // needs no new request.
  setDataSourceWithData(users, rankType, date);
  if (rankType != currentRankType_ || date != currentDateType_) return;
  isRefreshing_ = false;
  resetRefreshViewState();
  if (firstLoadView_) firstLoadView_->loadSuccess();
  // The screen finds one's place in the list itself.
  updateCurrentUserWithSource(getDataSourceWithRankType(rankType, date));
  rankingTable->reloadData();
  relayoutRankingTable();
  updateFloatingRankView();
  // Offers the one-time guide only after a list for the current tabs has loaded.
  initGuideView();
}

void RankingViewController::didGetRankingDataFail(const std::shared_ptr<ServiceResultObject>& result,
                                                  std::int64_t rankType, std::int64_t dateType) {
  // A missing result or detail gives an empty message.
  const std::string detail = result && result->detail ? *result->detail : std::string();
  // The toast shows only when the load view is hidden, that is, when a list was already on screen.
  // It shows even when the failure is for another tab. When the load view is visible, the load
  // view shows the failure instead.
  if (firstLoadView_ && firstLoadView_->isHidden()) KXToast::makeToast(detail, 0);
  if (rankType != currentRankType_ || static_cast<std::int32_t>(dateType) != currentDateType_) return;
  isRefreshing_ = false;
  resetRefreshViewState();
  if (firstLoadView_) firstLoadView_->loadFailWithDetail(detail);
}

// Finds the logged-in user's entry in the given list and sets currentUser_, currentPosition_ and
// rankChangeType_ from it. When not logged in, the arrow is cleared but the position is left as it
// was. A null list changes nothing beyond clearing the user.
void RankingViewController::updateCurrentUserWithSource(const RankUsers* users) {
  currentUser_ = nullptr;
  const auto& me = UserCenter::myUserCenter()->myUser();
  if (!UserCenter::myUserCenter()->isLoggedIn() || !me) {
    rankChangeType_ = 0;
    return;
  }
  if (!users) return;
  for (const auto& entry : *users) {
    // Each entry that is not the user resets position and arrow. So if the user is absent, the
    // position ends as -1 and no floating bar shows.
    if (entry->userId != me->userId) {
      currentPosition_ = -1;
      rankChangeType_ = 0;
      continue;
    }
    currentUser_ = entry;
    const std::int64_t place = entry->rank ? entry->rank->position : -1;
    currentPosition_ = place;
    std::int32_t change = entry->rank ? entry->rank->changeType : 0;
    // When the saved places belong to this same user and one exists for this tab, the arrow comes
    // from comparing places. A fall from 9 to 12 gives down. That arrow is written into the cached
    // entry itself. With no saved place, the server's own change type is kept.
    if (entry->userId == rankUserId_) {
      std::int64_t& old = savedPlace(currentRankType_, currentDateType_);
      if (old != -1 && entry->rank) {
        change = place < old ? RankViewParts::kChangeUp
                 : place > old ? RankViewParts::kChangeDown
                               : RankViewParts::kChangeSame;
        entry->rank->changeType = change;
      }
      old = place;
    } else {
      // Another user's saved places (or none): start afresh for this one.
      rankUserId_ = entry->userId;
      // All nine saved places are dropped, since they were another user's. Only this tab's place
      // is stored.
      for (auto& row : rankPosition_) row.fill(-1);
      savedPlace(currentRankType_, currentDateType_) = place;
    }
    rankChangeType_ = change;
    return;
  }
}

void RankingViewController::relayoutRankingTable() {
  // When the user is outside the list, the table gives up one bar's height at its bottom for the
  // out-of-list bar.
  constraintTableViewBottom = outsideTheList(currentPosition_) ? -UserRankView::kHeight : 0;
  layoutTable();
}

// The bottom bar sits inside the table's lower edge. The out-of-list bar sits just below the
// table, in the space relayoutRankingTable freed.
void RankingViewController::layoutTable() {
  CGRect frame = tableArea_;
  frame.size.height += constraintTableViewBottom;
  rankingTable->setFrame(frame);
  if (userBottomView) {
    CGRect bar = userBottomView->frame();
    bar.origin.y = CGRectGetMaxY(frame) - UserRankView::kHeight;
    userBottomView->setFrame(bar);
  }
  if (userOutRankView) {
    CGRect bar = userOutRankView->frame();
    bar.origin.y = CGRectGetMaxY(frame);
    userOutRankView->setFrame(bar);
  }
}

// Returns the content offset of the top of the user's row. The place is taken from the user's
// index in the current list, or from the server's rank when the user is not in it. Places 1–3
// share the top cell, so they return its bottom edge. With a top cell 200 high and rows 60 high,
// place 4 gives 200 and place 10 gives 200 + 6×60 = 560.
CGFloat RankingViewController::getCurrentOffsetByUser(const User& user) const {
  std::int64_t place = user.rank ? user.rank->position : 0;
  if (const RankUsers* list = getDataSourceWithRankType(currentRankType_, currentDateType_)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i]->userId == user.userId) {
        place = static_cast<std::int64_t>(i) + 1;
        break;
      }
    }
  }
  if (place <= 3) return RankTopCell::kHeight;
  return RankTopCell::kHeight + RankCell::kHeight * static_cast<CGFloat>(place - 4);
}

void RankingViewController::updateFloatingRankView() {
  if (!userTopView || !userBottomView || !userOutRankView) return;
  // With no user found, all three bars stay hidden.
  if (!currentUser_) {
    userTopView->setHidden(true);
    userBottomView->setHidden(true);
    userOutRankView->setHidden(true);
    return;
  }
  if (outsideTheList(currentPosition_)) {
    userTopView->setHidden(true);
    userBottomView->setHidden(true);
    userOutRankView->setHidden(false);
    userOutRankView->setRankValue(currentUser_);
    return;
  }
  userOutRankView->setHidden(true);
  const CGFloat offset = rankingTable->contentOffset().y;
  const CGFloat height = rankingTable->frame().size.height;
  const CGFloat rowTop = getCurrentOffsetByUser(*currentUser_);
  // Returns before any top or bottom bar is updated, so during a pull-down the bars keep their
  // last state.
  if (offset < 0) return;  // pulled down: the bars stay as they were
  // The user's row top has scrolled up past the table's top, so the top bar stands in for it.
  if (rowTop <= offset) {
    userTopView->setHidden(false);
    userTopView->setRankValue(currentUser_);
    userBottomView->setHidden(true);
    return;
  }
  userTopView->setHidden(true);
  // The row starts within one bar's height of the table's bottom or below it, so the bottom bar
  // shows it.
  if (rowTop >= offset + height - UserRankView::kHeight) {
    userBottomView->setHidden(false);
    userBottomView->setRankValue(currentUser_);
  } else {
    userBottomView->setHidden(true);
  }
}

// ---- Table ----

std::int64_t RankingViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // Row 0 is a single cell holding places 1–3, and row r shows list entry r+2, which is place r+3.
  // A list of 53 entries gives 51 rows. It gives 50 when the user is outside the list, in which
  // case the last entry gets no row. Fewer than four entries give only the top cell.
  const RankUsers* list = getDataSourceWithRankType(currentRankType_, currentDateType_);
  if (!list) return 0;
  const auto count = static_cast<std::int64_t>(list->size());
  if (count < 4) return 1;
  return outsideTheList(currentPosition_) ? count - 3 : count - 2;
}

std::shared_ptr<UITableViewCell> RankingViewController::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                       const NSIndexPath& indexPath) {
  const RankUsers* list = getDataSourceWithRankType(currentRankType_, currentDateType_);
  static const RankUsers kNone;
  if (!list) list = &kNone;
  const auto me = std::static_pointer_cast<RankingViewController>(shared_from_this());
  if (indexPath.row == 0) {
    auto cell = std::dynamic_pointer_cast<RankTopCell>(table.dequeueReusableCellWithIdentifier(RankTopCell::kReuseIdentifier));
    cell->setTopUsers(*list);
    cell->setDelegate(me);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<RankCell>(table.dequeueReusableCellWithIdentifier(RankCell::kReuseIdentifier));
  const auto index = static_cast<std::size_t>(indexPath.row + 2);
  // The index check leaves a row out of range unfilled rather than reading past the list.
  if (index < list->size()) cell->setUserRankValue((*list)[index], rankChangeType_);
  cell->setDelegate(me);
  return cell;
}

CGFloat RankingViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.row == 0 ? RankTopCell::kHeight : RankCell::kHeight;
}

void RankingViewController::tableViewDidSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  // Row 0 holds the top three users. Taps on their heads come through rankTopCellDidTapUserHead
  // instead.
  if (indexPath.row == 0) return;
  const RankUsers* list = getDataSourceWithRankType(currentRankType_, currentDateType_);
  const auto index = static_cast<std::size_t>(indexPath.row + 2);
  if (!list || index >= list->size()) return;
  const auto& user = (*list)[index];
  // Tapping one's own row does nothing.
  if (currentUser_ && user->userId == currentUser_->userId) return;
  auto screen = ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                                    {std::static_pointer_cast<KVCObject>(user)});
  if (auto navigation = navigationController(); screen && navigation) navigation->pushViewController(screen, true);
}

void RankingViewController::rankTopCellDidTapUserHead(RankTopCell&, const std::shared_ptr<User>& user) {
  auto screen = ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                                    {std::static_pointer_cast<KVCObject>(user)});
  if (auto navigation = navigationController(); screen && navigation) navigation->pushViewController(screen, true);
}

void RankingViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Only the table's scrolling drives pull-to-refresh. The floating bars are updated on every
  // scroll.
  if (&scrollView == rankingTable.get() && refreshManager_) refreshManager_->scrollViewDidScroll();
  updateFloatingRankView();
}

void RankingViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  if (&scrollView == rankingTable.get() && refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void RankingViewController::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                                      CGPoint& targetContentOffset) {
  if (&scrollView == rankingTable.get() && refreshManager_) {
    refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
  }
}

// ---- Guide, back, share ----

void RankingViewController::initGuideView() {
  // Shows the guide only while the first-time flag for kGuideKey is set, then clears the flag so
  // it never shows again.
  if (!viewGuide || !UserDefaultHandler::getIsFirstUserDefaultWithKey(kGuideKey)) return;
  CGRect frame = viewGuide->frame();
  frame.size = view()->frame().size;
  viewGuide->setFrame(frame);
  view()->addSubview(viewGuide);
  UserDefaultHandler::setIsFirstUserDefault(false, kGuideKey);
}

void RankingViewController::onTapGuideView(UIGestureRecognizer&) {
  if (viewGuide) viewGuide->removeFromSuperview();
}

void RankingViewController::onButtonBack(UIControl&) {
  // Saves the nine places row by row with the user id, in the layout viewDidLoad reads back. They
  // are saved only on this button, not when the screen closes any other way.
  Value ranks = Value::array();
  for (const auto& row : rankPosition_) {
    for (std::int64_t place : row) ranks.push_back(place);
  }
  UserDefaults::standardUserDefaults()->setObject(Value{{"userId", rankUserId_}, {"userRanks", ranks}}, kRankInfoKey);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RankingViewController::onShareSelected(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("2301", "2301");
  presentShare();
}

void RankingViewController::presentShare() {
  std::weak_ptr<RankingViewController> weak = std::static_pointer_cast<RankingViewController>(shared_from_this());
  // If the screen is gone when the share panel asks, the payload has no picture and no text.
  auto block = std::make_shared<SoftwareShareDataBlock>([weak](std::int32_t shareType) {
    auto self = weak.lock();
    return self ? self->sharePayload(shareType)
                : std::make_shared<UserShareObject>(kShareSource, 0, shareType, kShareKey);
  });
  auto panel = ScreenTable::create(kShareScreen, "initWithDefaultNibName", {std::any(block)});
  if (auto navigation = navigationController(); panel && navigation) navigation->presentViewController(panel, false, nullptr);
}

// Builds the payload for one share type. With a current user, the picture is the share card drawn
// with the user's cached head photo, if one is cached. Otherwise the picture is the fallback image
// and the text is the default text. Both the text and the landing address pass through
// linkWithShareParameters.
std::shared_ptr<UserShareObject> RankingViewController::sharePayload(std::int32_t shareType) {
  auto object = std::make_shared<UserShareObject>(kShareSource, 0, shareType, kShareKey);
  std::string text;
  if (currentUser_) {
    std::optional<Bytes> head;
    if (auto photo = CachePhotoService::getInstance()->getCachedPhoto(currentUser_->headURL)) head = photo->data();
    object->imageData = getRankShareImageData(head ? &*head : nullptr);
    text = shareView->getRankShareText();
  } else {
    object->imageData = UIImageJPEGRepresentation(UIImage::imageNamed(kNoEntryPicture), 0.7);
    text = shareView->getRankShareDefaultText();
  }
  object->shareText = object->linkWithShareParameters(text);
  object->shareUrl = object->linkWithShareParameters(ServerConfig::shared()->siteAddress(kLandingPath));
  object->shareTitle = shareType == kShareTypeTimeline ? object->shareText : std::string(kShareTitle);
  return object;
}

// The card lies off the screen's right edge, so unhiding it just long enough to draw it into an
// image never shows it. It is hidden again afterwards.
Bytes RankingViewController::getRankShareImageData(const Bytes* headImage) {
  shareView->setHidden(false);
  shareView->setRankShareView(currentUser_, currentRankType_, headImage);
  const auto picture = KXImageCompressor::imageFromView(shareView);
  Bytes data = UIImageJPEGRepresentation(picture, 0.7);
  shareView->setHidden(true);
  return data;
}

// ---- Reports ----

void RankingViewController::ranktopCellDidLongPressUserHead(RankTopCell&, const std::shared_ptr<User>& user) {
  showReportSheet(user);
}

void RankingViewController::rankCellDidLongPressUser(RankCell&, const std::shared_ptr<User>& user) {
  showReportSheet(user);
}

void RankingViewController::showReportSheet(const std::shared_ptr<User>& user) {
  // Ignores a missing user, one with an empty id, and the user themselves. The target is kept in
  // reportUser_ for after a possible login.
  if (!user || user->userId.empty() || UserCenter::myUserCenter()->isMyself(*user)) return;
  reportUser_ = user;
  auto sheet = KXActionSheet::initWithTitle("", std::static_pointer_cast<RankingViewController>(shared_from_this()),
                                            "取消", {kReportTitle});
  sheet->showInView(view());
}

void RankingViewController::kxActionSheetClickedButtonAtIndex(KXActionSheet&, std::int64_t buttonIndex) {
  // Only button index 1 goes on to report. Every other index closes the sheet with nothing done.
  if (buttonIndex != 1) return;
  if (UserCenter::myUserCenter()->isLoggedIn()) {
    startReportUser();
    return;
  }
  // A logged-out user must log in first. The report is sent from
  // loginNavigationControllerWillDismiss, and only if the login worked.
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  login->setLoginNavigationDelegate(std::static_pointer_cast<RankingViewController>(shared_from_this()));
  presentViewController(login, true, nullptr);
}

void RankingViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  if (UserCenter::myUserCenter()->isLoggedIn()) startReportUser();
}

void RankingViewController::startReportUser() {
  // Checks again for the user themselves, since the login may have been as the reported user.
  if (!reportUser_ || UserCenter::myUserCenter()->isMyself(*reportUser_)) return;
  loadingView_ = KXLoadingView::initWithTitle(KXLoadingView::kDefaultTitle);
  loadingView_->show();
  std::weak_ptr<RankingViewController> weak = std::static_pointer_cast<RankingViewController>(shared_from_this());
  // Sends the report with the current tab's request id.
  RankGettingService::getInstance()->startReportRankUser(
      reportUser_, getRequestRankId(currentRankType_, currentDateType_), shared_from_this(),
      [weak](const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        // Clears loadingView_ before dismissing it, so a later report starts with no leftover
        // view.
        if (auto loading = std::exchange(self->loadingView_, nullptr)) loading->dismiss();
        if (result && result->success()) {
          KXUMSAgent::getInstance()->logEvent("2302", "2302");
          KXToast::makeToast(kReportThanks, 0);
        } else {
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
        }
      });
}

}  // namespace kelvo
