/*
 * Runs the thread screen. The topic is row 0, followed by the floors, which arrive by paged
 * requests for later floors, earlier floors, the author-only list and a jump to a given floor. A
 * composer child sends replies, and two lazily made menu handlers serve the more button and long
 * presses. Loaded floors live in comments_, indexed by ID in commentsIndexByID_, and the
 * author-only floors in filterComments_. leadingOffset_, trailingoffset_ and filterOffset_ hold
 * the floor numbers the next requests start from. Every request callback holds the screen weakly
 * and does nothing once the screen is gone.
 */
#include "community/screen/CommunityDetailViewController.h"

#include <algorithm>
#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/screen/CommunityCommentProposeViewController.h"
#include "community/screen/CommunityDetailCommentMenuHandler.h"
#include "community/screen/CommunityTitleBar.h"
#include "community/service/CommunityGettingService.h"
#include "community/service/CommunityPostingService.h"
#include "community/view/CommunityCommentLoadingCell.h"
#include "community/view/CommunityNoCommentCell.h"
#include "community/view/CommunityViewsRegistration.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "messages/model/CommunityMessage.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserTalking.h"
#include "settings/screen/share/SoftwareShareViewController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/UserShareObject.h"

namespace kelvo {
namespace {

// The content area starts this far down, directly under the title bar.
constexpr CGFloat kTitleBarHeight = 64;
constexpr std::int32_t kShareCategory = 3;
constexpr std::size_t kWeiboTextLength = 70;
constexpr const char* kWeChatText = "忍不住分享一个Tindlo的帖子";
constexpr const char* kWeiboTag = "#Kelvo作业 Tindlo# ";
constexpr const char* kEventQuote = "3601";
constexpr const char* kEventReply = "3602";
constexpr const char* kEventFriendShare = "3607";
constexpr const char* kEventRequestFail = "9020";
constexpr const char* kEventReplyFail = "9022";

// For an empty optional this returns a reference to a function-local static, so the reference
// stays valid after the call.
const std::string& textOf(const std::optional<std::string>& text) {
  static const std::string empty;
  return text ? *text : empty;
}

std::string detailOf(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : std::string();
}

// A null result gives -1, so a missing result counts as a failure wherever the code is compared
// with 0.
std::int64_t codeOf(const std::shared_ptr<ServiceResultObject>& result) { return result ? result->code : -1; }

// A null result counts as a failure here too.
bool succeeded(const std::shared_ptr<ServiceResultObject>& result) { return result && result->success(); }

// The interface file: a title bar with the back button, the title and the
// more button; under it the content area (its bottom a constraint the
// composer moves with the keyboard) holding the retry button. The table,
// the composer and the jump bar are put in the content area by the screen.
NibObjects buildThreadScreen(const std::shared_ptr<KVCObject>& owner) {
  // If the owner is not a thread screen, the views are still built but nothing is wired to a
  // screen.
  auto screen = std::dynamic_pointer_cast<CommunityDetailViewController>(owner);
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  auto titleBar = CommunityTitleBar::create(bounds.size.width, "", "更多");
  root->addSubview(titleBar.bar);
  auto back = titleBar.buttonBack;
  auto title = titleBar.labelTitle;
  auto more = titleBar.buttonRight;
  // The content area fills the screen below the title bar; its frame is later governed by the
  // constraints pinned below.
  auto content = UIView::create(CGRectMake(0, kTitleBarHeight, bounds.size.width, bounds.size.height - kTitleBarHeight));
  root->addSubview(content);
  auto retry = UIButton::create(CGRectMake(bounds.size.width / 2 - 60, 150, 120, 40));
  retry->setTitle(std::string("点击重试"), UIControlStateNormal);
  retry->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  content->addSubview(retry);
  // Each call ties the same attribute on two views with multiplier 1, adds the constraint to the
  // root and returns it, so the bottom constraint can be handed to the screen.
  auto pin = [&](NSLayoutAttribute a, const std::shared_ptr<UIView>& item1, const std::shared_ptr<UIView>& item2,
                 CGFloat constant) {
    auto c = NSLayoutConstraint::constraintWithItem(item1, a, NSLayoutRelation::Equal, item2, a, 1, constant);
    root->addConstraint(c);
    return c;
  };
  pin(NSLayoutAttribute::Top, content, root, kTitleBarHeight);
  pin(NSLayoutAttribute::Left, content, root, 0);
  pin(NSLayoutAttribute::Right, content, root, 0);
  // The root's bottom is the content's plus the keyboard: solved for the
  // content, so a larger constant lifts it.
  auto bottom = pin(NSLayoutAttribute::Bottom, root, content, 0);
  if (screen) {
    screen->setView(root);
    screen->labelTitle = title;
    screen->buttomMore = more;
    screen->buttonRetry = retry;
    screen->viewContent = content;
    screen->constraintContentBottom = bottom;
    // The table is only created here. initializeContentView puts it into the content area and pins
    // it.
    screen->tableView = KXTableView::create(content->bounds());
    screen->commentPreviewView = CommunityCommentPreviewView::createWithParts();
    addScreenAction(*back, screen, &BaseViewController::pushBackView, UIControlEventTouchUpInside);
    addScreenAction(*more, screen, &CommunityDetailViewController::onButtonShare, UIControlEventTouchUpInside);
    // The retry button starts visible, and viewDidLoad hides it until a first load fails.
    addScreenAction(*retry, screen, &CommunityDetailViewController::onButtonRetry, UIControlEventTouchUpInside);
  }
  return {root};
}

}  // namespace

CommunityDetailViewController::CommunityDetailViewController() : BaseViewController(kName) {}

CommunityDetailViewController::~CommunityDetailViewController() {
  auto center = NotificationCenter::defaultCenter();
  // Removes each token that viewDidLoad added, so no keyboard callback reaches a freed screen.
  for (auto token : observers_) center->removeObserver(token);
  // Only this screen's requests: other threads' screens share the paths.
  CommunityGettingService::getInstance()->stopGetCommunityComments(this);
  CommunityPostingService::getInstance()->stopPostCommunityComment(this);
}

void CommunityDetailViewController::registerClass() {
  CommunityMessage::registerClass();
  registerCommunityViews();
  // The builder is registered under kName, so loading that interface runs buildThreadScreen with
  // this screen as its owner.
  UINib::registerBuilder(kName, buildThreadScreen);
  // Exposes article and message as keyed properties, so a screen created by name can be given
  // either one before it loads.
  ScreenTable::define<CommunityDetailViewController, BaseViewController>(kName)
      .property("article", &CommunityDetailViewController::article_)
      .property("message", &CommunityDetailViewController::message, &CommunityDetailViewController::setMessage);
  nameScreenActions(kName, screenAction("onButtonRetry:", &CommunityDetailViewController::onButtonRetry),
                    screenAction("onButtonShare:", &CommunityDetailViewController::onButtonShare));
}

// ---- Building ----

void CommunityDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Until the first request answers, an empty floor list shows the loading cell rather than the
  // no-comment text.
  firstLoadFinished_ = false;
  initializeContentView();
  initializeTableView();
  // The observer block holds the screen weakly, so registering it does not keep the screen alive.
  std::weak_ptr<CommunityDetailViewController> weak = self();
  observers_.push_back(NotificationCenter::defaultCenter()->addObserver(
      UIKeyboardWillHideNotification, nullptr, [weak](const Notification& n) {
        if (auto me = weak.lock()) me->keyboardWillHide(n);
      }));
  commentPreviewView->setDelegate(self());
  comments_.clear();
  commentsIndexByID_.clear();
  filterComments_.clear();
  buttonRetry->setHidden(true);
  // All three edges start at floor 1, which means there is no earlier-floors row.
  leadingOffset_ = trailingoffset_ = filterOffset_ = 1;
  // When the screen is opened from a message, the message's floor decides where loading starts.
  // For example, floor 37 sets both edges to 37, so floors from 37 load first and the
  // earlier-floors row appears. Floor 1 or 0 gives 1, and then no earlier-floors row is shown.
  if (message_ && message_->communityComment()) {
    const auto& comment = message_->communityComment();
    if (comment->article()) article_ = comment->article();
    messageFloor_ = comment->floorNumber();
    leadingOffset_ = trailingoffset_ = messageFloor_ >= 2 ? messageFloor_ : 1;
  }
  // An empty article keeps row 0 and the title working before the first load fills it.
  if (!article_) article_ = std::make_shared<CommunityArticle>();
  updateTitle();
  isFilter_ = false;
  showsFilterList_ = false;
  // The more menu stays hidden until the first load succeeds.
  buttomMore->setHidden(true);
  reloadTable();
  requestDataFirst();
}

void CommunityDetailViewController::initializeContentView() {
  // The composer gets the content area's bottom constraint so it can lift the whole content area
  // over the keyboard.
  proposeViewController_ = CommunityCommentProposeViewController::initWithKeyboardChangedConstraint(
      constraintContentBottom);
  proposeViewController_->setDelegate(self());
  proposeViewController_->setMaxInputTextCount(kMaxInputTextCount);
  proposeViewController_->setForQuestionOrAnswer(false);
  addChildViewController(proposeViewController_);
  auto composer = proposeViewController_->view();
  // Stacking order, top to bottom: retry button, composer, table. The retry button stays reachable
  // over the other two.
  viewContent->insertSubviewBelow(composer, buttonRetry);
  viewContent->insertSubviewBelow(tableView, composer);
  proposeViewController_->didMoveToParentViewController(self());
  // The composer spans the width with its bottom on the content's bottom. The table runs from the
  // top down to the composer's top, so it shrinks as the composer grows.
  const std::map<std::string, std::shared_ptr<UIView>> views{{"composer", composer}, {"tableView", tableView}};
  auto constrain = [&](const char* format) {
    viewContent->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(format, 0, {}, views));
  };
  constrain("H:|[composer]|");
  viewContent->addConstraint(NSLayoutConstraint::constraintWithItem(
      viewContent, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, composer, NSLayoutAttribute::Bottom, 1, 0));
  constrain("H:|[tableView]|");
  viewContent->addConstraint(NSLayoutConstraint::constraintWithItem(
      tableView, NSLayoutAttribute::Top, NSLayoutRelation::Equal, viewContent, NSLayoutAttribute::Top, 1, 0));
  viewContent->addConstraint(NSLayoutConstraint::constraintWithItem(
      tableView, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, composer, NSLayoutAttribute::Top, 1, 0));
  proposeViewController_->setProposeTextViewPlaceHolder(kPlaceholder);
  proposeViewController_->addBackgroundRecognizer(view());
  // Layout runs at once, so the table has its final frame before the first reload.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
}

void CommunityDetailViewController::initializeTableView() {
  for (const char* name : {CommunityArticleDetailCell::kName, CommunityCommentCell::kName,
                           CommunityNoCommentCell::kName, CommunityCommentLoadingCell::kName,
                           CommunityCommentLoadLeadingCell::kName}) {
    tableView->registerNib(name, name);
  }
  tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  tableView->setDataSource(self());
  tableView->setDelegate(self());
}

void CommunityDetailViewController::initializeRefreshFooterView() {
  // This is built only once, after the first successful load.
  if (refreshManager_) return;
  refreshManager_ = KXRefreshViewManager::initWithScrollView(tableView, KXRefreshViewManager::kStyleFooter);
  std::weak_ptr<CommunityDetailViewController> weak = self();
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    if (!me) return;
    // A footer pull loads the next page of whichever list isFilter_ selects.
    if (me->isFilter_) {
      me->requestFilterDataLoadmore();
    } else {
      me->requestDataLoadmore();
    }
  });
  // The footer is never marked all-loaded, so every pull sends a request; an empty page is
  // reported by a toast instead.
  refreshManager_->setIsAllLoadedBlock([](KXRefreshViewManager&) { return false; });
}

void CommunityDetailViewController::initJumpFloorInputView() {
  // This is built only once, after the first load, because it needs the thread's highest floor
  // number.
  if (jumpFloorInputView_) return;
  jumpFloorInputView_ = std::dynamic_pointer_cast<CommunityJumpFloorInputView>(
      loadNibNamed(CommunityJumpFloorInputView::kNibName, nullptr).at(0));
  jumpFloorInputView_->initWithMaxFloor(article_->maxFloorNum(), self());
  viewContent->addSubview(jumpFloorInputView_);
  const std::map<std::string, std::shared_ptr<UIView>> views{{"jumpFloorInput", jumpFloorInputView_},
                                                             {"tableView", tableView}};
  // The jump bar sits under the table at the content's bottom, in the same place as the composer.
  // While the bar shows, the composer is hidden.
  for (const char* format : {"H:|[jumpFloorInput]|", "V:[tableView]-0-[jumpFloorInput]|"}) {
    viewContent->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(format, 0, {}, views));
  }
  jumpFloorInputView_->addBackgroundRecognizer(view());
  jumpFloorInputView_->setHidden(true);
  viewContent->setNeedsLayout();
}

void CommunityDetailViewController::keyboardWillHide(const Notification& notification) {
  // Before the footer exists there is nothing to adjust. A missing or non-object userInfo, or a
  // missing begin frame, counts as height 0.
  if (!refreshManager_) return;
  CGFloat height = 0;
  if (notification.userInfoPtr && notification.userInfoPtr->is_object() &&
      notification.userInfoPtr->contains(UIKeyboardFrameBeginUserInfoKey)) {
    height = CGRectValue((*notification.userInfoPtr)[UIKeyboardFrameBeginUserInfoKey]).size.height;
  }
  refreshManager_->adjustFrame(height);
}

void CommunityDetailViewController::updateTitle() {
  const auto& user = article_ ? article_->user() : nullptr;
  const std::string name = user ? user->username() : std::string();
  // An empty or missing user name gives the fixed no-author title; otherwise the name is followed
  // by the thread suffix.
  labelTitle->setText(name.empty() ? std::string(kNoAuthorTitle) : name + "的帖子");
}

// ---- Rows ----

bool CommunityDetailViewController::hasLoadLeadingRow() const { return leadingOffset_ >= 2 && !isFilter_; }

// An empty list has two rows: the topic and a loading or no-comment cell. Otherwise there are 1 +
// n + 1 rows when the earlier-floors row shows. For example, 20 floors with leadingOffset_ 41 give
// 22 rows.
std::int64_t CommunityDetailViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  const auto n = static_cast<std::int64_t>(commentsToShow().size());
  if (n == 0) return 2;
  return 1 + n + (hasLoadLeadingRow() ? 1 : 0);
}

std::shared_ptr<CommunityComment> CommunityDetailViewController::commentAtRow(std::int64_t row) const {
  const Comments& shown = commentsToShow();
  // The floor index is the row minus the topic and the earlier-floors row. With the earlier-floors
  // row shown, row 2 is floor index 0. The topic row, the earlier-floors row and any row past the
  // end give null.
  const std::int64_t index = row - 1 - (hasLoadLeadingRow() ? 1 : 0);
  if (shown.empty() || index < 0 || index >= static_cast<std::int64_t>(shown.size())) return nullptr;
  return shown[static_cast<std::size_t>(index)];
}

CGFloat CommunityDetailViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  const std::int64_t row = indexPath.row;
  if (row == 0) return CommunityArticleDetailCell::cellHeightWithArticle(*article_);
  // With no floors, every row after the topic gets the placeholder cell's height.
  if (commentsToShow().empty()) return CommunityNoCommentCell::kHeight;
  if (row == 1 && hasLoadLeadingRow()) return CommunityCommentLoadLeadingCell::kHeight;
  auto comment = commentAtRow(row);
  return comment ? CommunityCommentCell::cellHeightWithComment(*comment) : 0;
}

std::shared_ptr<UITableViewCell> CommunityDetailViewController::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  const std::int64_t row = indexPath.row;
  if (row == 0) {
    auto cell = std::static_pointer_cast<CommunityArticleDetailCell>(
        table.dequeueReusableCellWithIdentifier(CommunityArticleDetailCell::kName, indexPath));
    cell->setDelegate(self());
    cell->loadContentWithArticle(article_);
    return cell;
  }
  const Comments& shown = commentsToShow();
  if (shown.empty()) {
    // Before the first load finishes this row shows the loading cell; afterwards it shows the
    // no-comment text, which differs for the author-only view.
    if (!firstLoadFinished_) {
      return table.dequeueReusableCellWithIdentifier(CommunityCommentLoadingCell::kName, indexPath);
    }
    auto cell = std::static_pointer_cast<CommunityNoCommentCell>(
        table.dequeueReusableCellWithIdentifier(CommunityNoCommentCell::kName, indexPath));
    cell->contentLabel->setText(isFilter_ ? kNoAuthorCommentText : kNoCommentText);
    return cell;
  }
  const bool leading = hasLoadLeadingRow();
  if (row == 1 && leading) {
    auto cell = std::static_pointer_cast<CommunityCommentLoadLeadingCell>(
        table.dequeueReusableCellWithIdentifier(CommunityCommentLoadLeadingCell::kName, indexPath));
    cell->setDelegate(self());
    return cell;
  }
  auto cell = std::static_pointer_cast<CommunityCommentCell>(
      table.dequeueReusableCellWithIdentifier(CommunityCommentCell::kName, indexPath));
  cell->setDelegate(self());
  const std::int64_t index = row - 1 - (leading ? 1 : 0);
  const auto last = static_cast<std::int64_t>(shown.size()) - 1;
  int position = 0;
  // Only a first floor with no earlier-floors row above it is marked first, and the last floor is
  // marked last. A single floor with nothing above it is marked first, because that test comes
  // first.
  if (index == 0 && !leading) {
    position = CommunityCommentCell::kFirstRow;
  } else if (index == last) {
    position = CommunityCommentCell::kLastRow;
  }
  cell->loadContentWithComment(commentAtRow(row), position);
  return cell;
}

std::optional<NSIndexPath> CommunityDetailViewController::tableViewWillSelectRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  // Returning nullopt blocks selection of the topic, the placeholder and the earlier-floors row.
  if (!commentAtRow(indexPath.row)) return std::nullopt;
  return indexPath;
}

void CommunityDetailViewController::tableViewDidSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  auto comment = commentAtRow(indexPath.row);
  if (!comment) return;
  logEvent(kEventReply);
  table.deselectRowAtIndexPath(indexPath, true);
  // The reply target is set before the text view takes focus, so editing begins with that target
  // in place.
  proposeViewController_->setCommentWillReply(comment);
  proposeViewController_->proposeTextView()->becomeFirstResponder();
  dismissJumpBar();
}

void CommunityDetailViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void CommunityDetailViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void CommunityDetailViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity,
                                                              CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

void CommunityDetailViewController::reloadTable() { tableView->reloadData(); }

void CommunityDetailViewController::refreshLoadMoreData() {
  reloadTable();
  // Ends the footer's spinner after the rows have been reloaded.
  if (refreshManager_) refreshManager_->endRefresh();
}

// ---- First load ----

void CommunityDetailViewController::onButtonRetry(UIControl&) {
  // The button hides when a retry starts; a failed retry shows it again.
  requestDataFirst();
  buttonRetry->setHidden(true);
}

void CommunityDetailViewController::requestDataFirst() {
  std::weak_ptr<CommunityDetailViewController> weak = self();
  auto asked = article_;
  // The first load starts at trailingoffset_, which is floor 1 or the floor the message named. Its
  // callback may also hand back a refreshed thread.
  CommunityGettingService::getInstance()->startGetCommunityComments(
      asked, trailingoffset_, kPageSize, true, self(),
      [weak](const std::shared_ptr<ServiceResultObject>& result, const Comments& page,
             const std::shared_ptr<CommunityArticle>& thread) {
        auto me = weak.lock();
        if (!me) return;
        // On failure the retry button shows. firstLoadFinished_ is set so that row 1 shows the
        // no-comment text instead of spinning forever.
        if (codeOf(result) != 0) {
          KXUMSAgent::getInstance()->logRequestIfFail(kEventRequestFail, codeOf(result));
          me->buttonRetry->setHidden(false);
          me->firstLoadFinished_ = true;
          me->reloadTable();
          // For this code an alert shows the service's detail, and dismissing the alert leaves the
          // screen.
          if (codeOf(result) == -5) {
            std::weak_ptr<CommunityDetailViewController> again = me;
            KXAlertView::initWithTitle(detailOf(result), "", kAlertButton, [again](std::int64_t) {
              if (auto screen = again.lock()) screen->popSelf();
            })->show();
          }
          return;
        }
        // If the screen was opened at a floor and the page starts later, that floor is gone. For
        // example, floor 30 was asked for and the page starts at 32. The toast tells the user, and
        // the page is still shown.
        if (me->messageFloor_ > 0 && !page.empty() && page.front()->floorNumber() > me->messageFloor_) {
          KXToast::makeToast(kFloorDeleted, 0);
        }
        // The service fills the opener's topic in place; a record that does
        // not decode leaves the topic the opener gave, which stays shown.
        if (thread) me->article_ = thread;
        me->comments_ = page;
        me->commentsIndexByID_.clear();
        // The ID index is rebuilt from the fresh page, so later merges skip these floors.
        for (const auto& c : page) me->commentsIndexByID_[c->commentID()] = c;
        me->showsFilterList_ = false;
        me->firstLoadFinished_ = true;
        me->reloadTable();
        if (me->refreshManager_) me->refreshManager_->adjustFrame(0);
        // The next later page starts after the last floor shown; for example, a last floor of 40
        // gives 41. An empty page leaves the offset unchanged.
        if (!page.empty()) me->trailingoffset_ = page.back()->floorNumber() + 1;
        me->updateTitle();
        // The footer and the jump bar exist only after a successful first load; each is built
        // once.
        me->initializeRefreshFooterView();
        me->slipToRow(0);
        // The more menu appears only now, once the thread's data is known.
        me->buttomMore->setHidden(false);
        me->initJumpFloorInputView();
      });
}

// ---- Later floors ----

void CommunityDetailViewController::mergeCommentsTailing(const Comments& page) {
  for (const auto& c : page) {
    // A floor whose ID is already held is skipped. A page that overlaps, such as the one loaded
    // after a reply, adds only its new floors.
    if (commentsIndexByID_.count(c->commentID())) continue;
    comments_.push_back(c);
    commentsIndexByID_[c->commentID()] = c;
  }
}

void CommunityDetailViewController::mergeFilterComments(const Comments& page) {
  for (const auto& c : page) {
    // The author-only list has no ID index, so each floor is checked against the held list by a
    // linear scan.
    const bool known = std::any_of(filterComments_.begin(), filterComments_.end(),
                                   [&](const auto& held) { return held->commentID() == c->commentID(); });
    if (!known) filterComments_.push_back(c);
  }
}

void CommunityDetailViewController::requestDataLoadmore() {
  std::weak_ptr<CommunityDetailViewController> weak = self();
  CommunityGettingService::getInstance()->startGetCommunityComments(
      article_, trailingoffset_, kPageSize, false, self(),
      [weak](const std::shared_ptr<ServiceResultObject>& result, const Comments& page,
             const std::shared_ptr<CommunityArticle>&) {
        auto me = weak.lock();
        if (!me) return;
        if (codeOf(result) != 0) {
          KXUMSAgent::getInstance()->logRequestIfFail(kEventRequestFail, codeOf(result));
          KXToast::makeToast(detailOf(result), 0);
          // On failure the offset stays unchanged, so the next pull asks for the same floors. The
          // footer's spinner stops after kLoadMoreDelay.
          dispatchMainAfter(kLoadMoreDelay, [weak] {
            if (auto screen = weak.lock(); screen && screen->refreshManager_) screen->refreshManager_->endRefresh();
          });
          return;
        }
        // Later floors are merged even while the author-only view is on. The list switch and the
        // no-more toast apply only when the view is off.
        me->mergeCommentsTailing(page);
        if (!me->isFilter_) {
          me->showsFilterList_ = false;
          if (page.empty()) KXToast::makeToast(kNoMore, 0);
        }
        // The next page starts after the last floor received.
        if (!page.empty()) me->trailingoffset_ = page.back()->floorNumber() + 1;
        dispatchMainAfter(kLoadMoreDelay, [weak] {
          if (auto screen = weak.lock()) screen->refreshLoadMoreData();
        });
      });
}

void CommunityDetailViewController::requestFilterDataLoadmore() {
  std::weak_ptr<CommunityDetailViewController> weak = self();
  // Same footer flow as for all floors, but this call carries the extra argument and pages on
  // filterOffset_ into filterComments_.
  CommunityGettingService::getInstance()->startGetCommunityComments(
      article_, filterOffset_, kPageSize, false, 1, self(),
      [weak](const std::shared_ptr<ServiceResultObject>& result, const Comments& page,
             const std::shared_ptr<CommunityArticle>&) {
        auto me = weak.lock();
        if (!me) return;
        if (codeOf(result) != 0) {
          KXUMSAgent::getInstance()->logRequestIfFail(kEventRequestFail, codeOf(result));
          KXToast::makeToast(detailOf(result), 0);
          dispatchMainAfter(kLoadMoreDelay, [weak] {
            if (auto screen = weak.lock(); screen && screen->refreshManager_) screen->refreshManager_->endRefresh();
          });
          return;
        }
        me->mergeFilterComments(page);
        me->showsFilterList_ = true;
        if (page.empty()) {
          KXToast::makeToast(kNoMore, 0);
        } else {
          // An empty page leaves filterOffset_ unchanged, so the next pull asks for the same
          // floors again.
          me->filterOffset_ = page.back()->floorNumber() + 1;
        }
        dispatchMainAfter(kLoadMoreDelay, [weak] {
          if (auto screen = weak.lock()) screen->refreshLoadMoreData();
        });
      });
}

// ---- Earlier floors ----

void CommunityDetailViewController::communityCommentLoadLeadingCellButtonDidClick(CommunityCommentLoadLeadingCell& cell) {
  // The cell spins until the request answers; finish runs on success and on failure, through a
  // weak reference in case the cell is gone.
  cell.start();
  std::weak_ptr<CommunityCommentLoadLeadingCell> weakCell =
      std::static_pointer_cast<CommunityCommentLoadLeadingCell>(cell.shared_from_this());
  requestDataLeadingMore([weakCell] {
    if (auto c = weakCell.lock()) c->finish();
  });
}

std::size_t CommunityDetailViewController::mergeCommentsLeading(const Comments& page) {
  Comments front = page;
  // With no floor loaded (a thread opened at a floor whose later floors are
  // gone) there is nothing to overlap: the whole page goes in.
  if (!comments_.empty()) {
    // Page floors at or above the first floor already held are dropped from the end. For example,
    // with floor 21 held first and a page of 11 to 25, floors 11 to 20 are inserted, ten in all.
    const std::int64_t firstHeld = comments_.front()->floorNumber();
    while (!front.empty() && front.back()->floorNumber() >= firstHeld) front.pop_back();
  }
  comments_.insert(comments_.begin(), front.begin(), front.end());
  // The count of inserted floors lets the caller shift the scroll by their heights.
  return front.size();
}

void CommunityDetailViewController::requestDataLeadingMore(std::function<void()> completion) {
  // The request reaches back one page from leadingOffset_ but never below floor 1. With a page of
  // 20, 41 gives 21, and 15 gives max(-5, 1) = 1.
  const std::int64_t begin = std::max<std::int64_t>(leadingOffset_ - kPageSize, 1);
  std::weak_ptr<CommunityDetailViewController> weak = self();
  CommunityGettingService::getInstance()->startGetCommunityComments(
      article_, begin, kPageSize, false, self(),
      [weak, begin, completion = std::move(completion)](const std::shared_ptr<ServiceResultObject>& result,
                                                        const Comments& page,
                                                        const std::shared_ptr<CommunityArticle>&) {
        auto me = weak.lock();
        if (!me) return;
        if (codeOf(result) != 0) {
          KXToast::makeToast(detailOf(result), 0);
          if (completion) completion();
          return;
        }
        const std::size_t inserted = me->mergeCommentsLeading(page);
        // Once begin reaches 1, hasLoadLeadingRow turns false and the earlier-floors row
        // disappears.
        me->leadingOffset_ = begin;
        me->showsFilterList_ = false;
        // The reading position stays: the rows put above it move it down.
        auto& table = *me->tableView;
        const CGPoint before = table.contentOffset();
        me->reloadTable();
        CGFloat added = 0;
        // Only the heights of the newly inserted floors, which sit first in comments_, are added
        // to the offset.
        for (std::size_t i = 0; i < inserted; ++i) added += CommunityCommentCell::cellHeightWithComment(*me->comments_[i]);
        // When begin is 1, the earlier-floors row was removed by this reload, so its height comes
        // off the shift.
        if (begin <= 1) added -= CommunityCommentLoadLeadingCell::kHeight;
        table.layoutIfNeeded();
        CGFloat y = before.y + added;
        const CGFloat height = table.bounds().size.height;
        // The offset is held within the content: first not past the end, then not below 0.
        if (y + height > table.contentSize().height) y = table.contentSize().height - height;
        y = std::max<CGFloat>(y, 0);
        table.setContentOffset(CGPointMake(before.x, y));
        if (me->refreshManager_) me->refreshManager_->adjustFrame(0);
        if (completion) completion();
      });
}

// ---- Author-only view ----

bool CommunityDetailViewController::communityDetailMoreMenuHandlerShouldFilter(CommunityDetailMoreMenuHandler&) {
  return isFilter_;
}

void CommunityDetailViewController::communityDetailMoreMenuHandlerDidSelectFilter(CommunityDetailMoreMenuHandler&) {
  // Turning the view off shows the full list again without a request.
  isFilter_ = !isFilter_;
  if (!isFilter_) {
    showsFilterList_ = false;
    reloadTable();
    return;
  }
  // The first time the view is turned on, the author-only list is requested. Later it is shown
  // from what is held, scrolled to its first floor.
  if (filterComments_.empty()) {
    requestDataFilterFirst();
    return;
  }
  showsFilterList_ = true;
  reloadTable();
  // Row 1 always exists after the topic. The check guards the scroll for a table that is not yet
  // loaded.
  if (tableView->numberOfRowsInSection(0) > 1) {
    tableView->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), UITableViewScrollPosition::Bottom, false);
  }
}

void CommunityDetailViewController::requestDataFilterFirst() {
  showLoading();
  std::weak_ptr<CommunityDetailViewController> weak = self();
  CommunityGettingService::getInstance()->startGetCommunityComments(
      article_, filterOffset_, kPageSize, false, 1, self(),
      [weak](const std::shared_ptr<ServiceResultObject>& result, const Comments& page,
             const std::shared_ptr<CommunityArticle>&) {
        auto me = weak.lock();
        if (!me) return;
        me->dismissLoading();
        // On failure the view reverts to off, so the menu entry matches what is shown.
        if (!succeeded(result)) {
          me->isFilter_ = false;
          KXAlertView::initWithTitle(detailOf(result), "", kAlertButton)->show();
          return;
        }
        // The first author-only page replaces any held list rather than merging into it.
        me->filterComments_ = page;
        me->showsFilterList_ = true;
        me->reloadTable();
        if (!page.empty()) me->filterOffset_ = page.back()->floorNumber() + 1;
        if (me->tableView->numberOfRowsInSection(0) > 1) {
          me->tableView->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), UITableViewScrollPosition::Bottom,
                                                false);
        }
        if (me->refreshManager_) me->refreshManager_->adjustFrame(0);
      });
}

// ---- Jumping ----

void CommunityDetailViewController::communityDetailMoreMenuHandlerDidSelectJumpFloor(CommunityDetailMoreMenuHandler&) {
  // Before the first load there is no jump bar, and the entry does nothing.
  if (!jumpFloorInputView_) return;
  // The composer hides while the jump bar uses the same space; jumpFloorInputViewDidDisappear
  // shows it again.
  proposeViewController_->view()->setHidden(true);
  jumpFloorInputView_->show();
}

void CommunityDetailViewController::jumpFloorInputViewDidDisappear(CommunityJumpFloorInputView&) {
  proposeViewController_->view()->setHidden(false);
}

void CommunityDetailViewController::jumpFloorInputViewJumpToFloor(CommunityJumpFloorInputView&, std::int64_t floor) {
  jumpToFloor(floor);
}

std::int64_t CommunityDetailViewController::indexOfFloor(std::int64_t floor) {
  const Comments& shown = commentsToShow();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The row is the floor's index plus the topic row and, when shown, the earlier-floors row. For
    // example, index 3 with the earlier-floors row gives row 5.
    if (shown[i]->floorNumber() == floor) return static_cast<std::int64_t>(i) + 1 + (hasLoadLeadingRow() ? 1 : 0);
  }
  return -1;
}

void CommunityDetailViewController::slipToRow(std::int64_t row) {
  // A row outside the table's current rows is ignored.
  if (row < 0 || row >= tableView->numberOfRowsInSection(0)) return;
  tableView->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Top, true);
}

void CommunityDetailViewController::jumpToFloor(std::int64_t floor) {
  const std::int64_t row = indexOfFloor(floor);
  // A floor that is already loaded is scrolled to; otherwise the floors are reloaded starting at
  // it.
  if (row >= 0) {
    slipToRow(row);
    return;
  }
  refreshToShowFloor(floor);
}

void CommunityDetailViewController::refreshToShowFloor(std::int64_t floor) {
  // The jump loads the full list, so the author-only view is turned off first and the user is
  // told.
  if (isFilter_) {
    isFilter_ = false;
    KXToast::makeToastAtCenter(kSwitchedToAll, 0);
  }
  requestDataJumpFloor(floor);
}

void CommunityDetailViewController::requestDataJumpFloor(std::int64_t floor) {
  showLoading();
  std::weak_ptr<CommunityDetailViewController> weak = self();
  // This loads a page of kJumpPageSize floors starting at the asked floor.
  CommunityGettingService::getInstance()->startGetCommunityComments(
      article_, floor, kJumpPageSize, true, self(),
      [weak, floor](const std::shared_ptr<ServiceResultObject>& result, const Comments& page,
                    const std::shared_ptr<CommunityArticle>&) {
        auto me = weak.lock();
        if (!me) return;
        me->dismissLoading();
        if (!succeeded(result)) {
          KXToast::makeToast(detailOf(result), 0);
          return;
        }
        // An empty page means the floor and all after it are gone, like a
        // page that starts later: the floors already shown stay.
        if (page.empty() || page.front()->floorNumber() > floor) {
          KXToast::makeToast(kFloorDeleted, 0);
          return;
        }
        // The page replaces every loaded floor. Both edges move to it: later pages continue after
        // its last floor, and earlier ones reach back from its first floor, which brings back the
        // earlier-floors row when that floor is 2 or more.
        me->comments_ = page;
        me->commentsIndexByID_.clear();
        for (const auto& c : page) me->commentsIndexByID_[c->commentID()] = c;
        me->showsFilterList_ = false;
        me->trailingoffset_ = page.back()->floorNumber() + 1;
        me->leadingOffset_ = page.front()->floorNumber();
        me->reloadTable();
        if (me->refreshManager_) me->refreshManager_->adjustFrame(0);
        me->slipAfterJumpRefresh();
      });
}

void CommunityDetailViewController::slipAfterJumpRefresh() {
  tableView->layoutIfNeeded();
  const CGFloat height = tableView->bounds().size.height;
  // The scroll target is the topic's height minus half the table's height, held within the content
  // and not below 0. For example, a topic of 500 with a table of 600 scrolls to 200, bringing the
  // jumped-to floors into view.
  CGFloat y = std::min(CommunityArticleDetailCell::cellHeightWithArticle(*article_) - height * 0.5,
                       tableView->contentSize().height - height);
  y = std::max<CGFloat>(y, 0);
  tableView->setContentOffset(CGPointMake(0, y), true);
}

// ---- Replying ----

void CommunityDetailViewController::proposeDidEdited(const std::shared_ptr<UserTalking>& talking) {
  auto session = UserCenter::myUserCenter();
  // Without a login, the login screen is shown and no comment is built.
  if (!session->isLoggedIn()) {
    presentViewController(LoginNavigationController::initAccordingToLoginRecord(), true);
    return;
  }
  auto comment = std::make_shared<CommunityComment>();
  comment->setArticle(article_);
  comment->setContent(talking ? talking->text : std::string());
  if (talking && talking->photo) {
    auto photo = talking->photo;
    // The picture is re-encoded as JPEG at quality 0.5 and the image is dropped, so only the data
    // goes with the comment.
    if (photo->image()) photo->setData(UIImageJPEGRepresentation(photo->image(), 0.5));
    photo->setImage(nullptr);
    comment->setImageData(photo);
  }
  comment->setUser(session->myUser());
  // With a reply target, the comment carries that floor's ID; otherwise it replies to the thread.
  if (const auto& target = proposeViewController_->commentWillReply()) {
    comment->setRepliedCommentID(target->commentID());
  }
  showLoading();
  std::weak_ptr<CommunityDetailViewController> weak = self();
  CommunityPostingService::getInstance()->startPostCommunityComment(
      comment, self(), [weak](const std::shared_ptr<ServiceResultObject>& result, const std::shared_ptr<CommunityComment>&) {
        auto me = weak.lock();
        if (!me) return;
        // A nonzero code is logged before the success check, which decides whether an alert shows.
        if (codeOf(result) != 0) KXUMSAgent::getInstance()->logRequestIfFail(kEventReplyFail, codeOf(result));
        me->dismissLoading();
        if (!succeeded(result)) {
          KXAlertView::initWithTitle(detailOf(result), "", kAlertButton)->show();
          return;
        }
        KXToast::makeToast(kReplied, 0);
        // The thread's count tells its floors: the accepted reply is one
        // more, shown when the later floors bring it in.
        if (me->article_) me->article_->setCommentCount(me->article_->commentCount() + 1);
        // The reply target and the text are cleared only after success. Loading the later floors
        // then fetches the new floor from trailingoffset_.
        me->proposeViewController_->setCommentWillReply(nullptr);
        me->proposeViewController_->resetProposeContent();
        me->requestDataLoadmore();
      });
}

// ---- Quotations, users and pictures ----

void CommunityDetailViewController::communityCommentCellDidTapRepliedComment(CommunityCommentCell& cell,
                                                                             std::int64_t commentID) {
  logEvent(kEventQuote);
  foldComposer();
  std::shared_ptr<CommunityComment> quoted;
  // The quoted floor comes from the loaded floors when it is held. Otherwise a stub carrying its
  // ID, the cell's replied floor number and the thread goes to the preview to fetch.
  if (auto found = commentsIndexByID_.find(commentID); found != commentsIndexByID_.end()) quoted = found->second;
  if (!quoted) {
    quoted = std::make_shared<CommunityComment>();
    quoted->setCommentID(commentID);
    quoted->setFloorNumber(cell.comment() ? cell.comment()->repliedFloorNumber() : 0);
    quoted->setArticle(article_);
  }
  commentPreviewView->loadContentFromNetIfNeed(quoted);
  commentPreviewView->showInView(view());
}

void CommunityDetailViewController::communityCommentCellDidLongPressComment(
    CommunityCommentCell&, const std::shared_ptr<CommunityComment>& comment) {
  foldComposer();
  dismissJumpBar();
  // The floor menu is made at the first long press, with the article_ of that moment, and reused
  // afterwards.
  if (!commentMenuHandler_) commentMenuHandler_ = CommunityDetailCommentMenuHandler::handlerWithArticle(article_, view());
  commentMenuHandler_->showWithComment(comment);
}

std::shared_ptr<UIViewController> CommunityDetailViewController::profileScreenForUser(const std::shared_ptr<User>& user) {
  // Null is returned for no user, for oneself and for any type other than 0 that is not flagged
  // isMtUser. A flagged user gets the teacher screen, keyed by user ID.
  if (!user || UserCenter::myUserCenter()->isMyself(*user)) return nullptr;
  if (user->isMtUser) return ScreenTable::create("TeacherInfoViewController", "initWithUserId:", {user->userId});
  if (user->type != 0) return nullptr;
  return ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                             {std::static_pointer_cast<KVCObject>(user)});
}

void CommunityDetailViewController::showOtherUserInfo(const std::shared_ptr<User>& user) {
  auto screen = profileScreenForUser(user);
  // Nothing is pushed without a navigation controller or a screen to show.
  if (auto navigation = navigationController(); navigation && screen) navigation->pushViewController(screen, true);
}

void CommunityDetailViewController::showImagePreview(const std::shared_ptr<UIImage>& image, const std::string& url) {
  foldComposer();
  ImagePreView::imagePreViewWithImageURL(url, self(), image)->showRealImage();
}

void CommunityDetailViewController::communityArticleDetailCellDidTapImage(CommunityArticleDetailCell&,
                                                                          const std::shared_ptr<UIImage>& image,
                                                                          const std::string& url) {
  showImagePreview(image, url);
}

void CommunityDetailViewController::communityArticleDetailCellDidTapUser(CommunityArticleDetailCell&,
                                                                         const std::shared_ptr<User>& user) {
  showOtherUserInfo(user);
}

void CommunityDetailViewController::communityCommentCellDidTapImage(CommunityCommentCell&,
                                                                    const std::shared_ptr<UIImage>& image,
                                                                    const std::string& url) {
  showImagePreview(image, url);
}

void CommunityDetailViewController::communityCommentCellDidTapUser(CommunityCommentCell&,
                                                                   const std::shared_ptr<User>& user) {
  showOtherUserInfo(user);
}

void CommunityDetailViewController::communityCommentPreviewViewDidTapImage(CommunityCommentPreviewView&,
                                                                           const std::shared_ptr<UIImage>& image,
                                                                           const std::string& url) {
  showImagePreview(image, url);
}

// ---- More menu: share and delete ----

void CommunityDetailViewController::onButtonShare(UIControl&) {
  foldComposer();
  dismissJumpBar();
  if (!moreMenuHandler_) {
    // The more menu is made once, on the first tap, with the article_ of that moment; this screen
    // is its delegate.
    moreMenuHandler_ = CommunityDetailMoreMenuHandler::handlerWithArticle(article_, view());
    moreMenuHandler_->setDelegate(self());
  }
  moreMenuHandler_->show();
}

void CommunityDetailViewController::communityDetailMoreMenuHandlerNeedShare(CommunityDetailMoreMenuHandler&) {
  toShare();
}

void CommunityDetailViewController::communityListMoreMenuHandlerDidDeleteCommunityArticle(
    CommunityListMoreMenuHandler&, const std::shared_ptr<CommunityArticle>& article) {
  Notification notification;
  notification.name = kDeletedNotification;
  // Posts the deleted thread under kDeletedArticleKey for other screens to use, then leaves this
  // screen.
  notification.userInfoObjects[kDeletedArticleKey] = article;
  NotificationCenter::defaultCenter()->post(notification);
  popSelf();
}

std::int32_t CommunityDetailViewController::getSourceType() const {
  const std::int64_t board = article_->blockID();
  // Boards 0 to 4 map to 10 plus the board, so board 3 gives 13; any other board gives 10.
  return board >= 0 && board <= 4 ? static_cast<std::int32_t>(10 + board) : 10;
}

std::string CommunityDetailViewController::getShareUrl(std::int32_t shareType) const {
  const UserShareObject link(getSourceType(), kShareCategory, shareType, std::to_string(article_->articleID()));
  return link.linkWithShareParameters(article_->shareURL());
}

std::string CommunityDetailViewController::getWeChatShareText() const {
  const std::string& content = textOf(article_->content());
  // Empty content gives the fixed text alone; otherwise the content follows it after a colon.
  return content.empty() ? std::string(kWeChatText) : std::string(kWeChatText) + ":" + content;
}

std::string CommunityDetailViewController::getWeiboShareText(std::int32_t shareType) const {
  const std::string& content = textOf(article_->content());
  std::string text;
  if (!content.empty()) {
    // Content is cut to at most 70 UTF-16 units and always followed by "...". For example, 100
    // units become the first 70 plus "...", and 30 units stay whole plus "...". The tag and the
    // link come after.
    text = Text::substringToUtf16Index(content, std::min(Text::utf16Length(content), kWeiboTextLength)) + "...";
  }
  return text + kWeiboTag + getShareUrl(shareType);
}

std::shared_ptr<UserShareObject> CommunityDetailViewController::shareObject(std::int32_t shareType) const {
  auto share = std::make_shared<UserShareObject>(getSourceType(), kShareCategory, shareType,
                                                 std::to_string(article_->articleID()));
  share->shareUrl = share->linkWithShareParameters(article_->shareURL());
  // Types 0, 3, 4 and 6 use the plain text, with type 4 also using it as the title. Types 1 and 2
  // use the shortened text with tag and link. Any other type appends the link to the plain text.
  switch (shareType) {
    case 0:
    case 3:
    case 4:
    case 6:
      share->shareText = getWeChatShareText();
      share->shareTitle = shareType == 4 ? share->shareText : std::string(kShareTitle);
      break;
    case 1:
    case 2:
      share->shareText = getWeiboShareText(shareType);
      share->shareTitle = kShareTitle;
      break;
    default:
      share->shareText = getWeChatShareText() + " " + getShareUrl(shareType);
      share->shareTitle = kShareTitle;
      break;
  }
  // A thread without a picture gives an empty image URL.
  share->imageUrl = textOf(article_->imageURL());
  return share;
}

void CommunityDetailViewController::toShare() {
  foldComposer();
  // A friend share logs one event. Otherwise boards 1 to 4 each log their own event, and any other
  // board logs nothing.
  if (isFriend_) {
    logEvent(kEventFriendShare);
  } else {
    static constexpr const char* kBoardEvents[] = {"3603", "3604", "3605", "3606"};
    const std::int64_t board = article_->blockID();
    if (board >= 1 && board <= 4) logEvent(kBoardEvents[board - 1]);
  }
  auto panel = std::make_shared<SoftwareShareViewController>();
  std::weak_ptr<CommunityDetailViewController> weak = self();
  // The panel asks for a share object per chosen type when it needs one. The block gives null once
  // the screen is gone.
  panel->setDataBlock([weak](std::int32_t shareType) -> std::shared_ptr<UserShareObject> {
    auto me = weak.lock();
    return me ? me->shareObject(shareType) : nullptr;
  });
  auto navigation = navigationController();
  // The panel is presented from the navigation controller when there is one, otherwise from this
  // screen.
  if (navigation) {
    navigation->presentViewController(panel, false);
  } else {
    presentViewController(panel, false);
  }
}

// ---- Small helpers ----

void CommunityDetailViewController::foldComposer() {
  if (proposeViewController_) proposeViewController_->foldProposeView();
}

void CommunityDetailViewController::dismissJumpBar() {
  if (jumpFloorInputView_ && jumpFloorInputView_->isShow()) jumpFloorInputView_->dismiss();
}

void CommunityDetailViewController::logEvent(const char* eventId) const {
  KXUMSAgent::getInstance()->logEvent(eventId, eventId);
}

void CommunityDetailViewController::showLoading() {
  auto loading = KXLoadingView::initWithTitle("");
  loading->show();
  // The loading view is held weakly; only its show keeps it on screen.
  loadingView_ = loading;
}

void CommunityDetailViewController::dismissLoading() {
  // The weak reference is cleared before dismissing, so a second call does nothing.
  if (auto loading = std::exchange(loadingView_, {}).lock()) loading->dismiss();
}

void CommunityDetailViewController::popSelf() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace kelvo
