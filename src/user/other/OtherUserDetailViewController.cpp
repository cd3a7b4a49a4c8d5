/*
 * Builds and runs the header cell of another user's profile. The registered builder creates the
 * cell's views in code and wires them into the controller's outlets and button actions.
 * viewDidLoad then rounds the head picture, shows the held user, starts the detail load and
 * listens for follow changes. Detail replies refresh the name, badge, counts and follow button.
 * Follow and unfollow go through the relation service and are announced by a notification that
 * each listening header, this one included, applies to its own count and button. The profile's
 * table drives changeBackground, and pull-to-refresh calls reloadUserDetail.
 */
#include "user/other/OtherUserDetailViewController.h"

#include <string>

#include "account/login/GetUserDetailService.h"
#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "account/relation/UserRelationService.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableViewCell.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/main/QKControllerManager.h"
#include "user/other/LoadOtherUserTableViewProxy.h"
#include "user/relation/MyRelationViewController.h"
#include "user/view/KXRefreshLoadingView.h"
#include "user/view/UpdatingView.h"

namespace kelvo {
namespace {

constexpr CGFloat kHeaderCountsHeight = 56;
constexpr CGFloat kHeaderHeadSide = 70;
constexpr CGFloat kHeaderHeadCoverSide = 76;
constexpr CGFloat kHeaderBadgeSide = 14;
constexpr const char* kFollowPicture = "button_other_user_follow.png";
constexpr const char* kFollowDownPicture = "button_other_user_follow_down.png";
constexpr const char* kFollowingPicture = "button_other_user_follow_disable.png";
constexpr const char* kHeaderDefaultHead = "image_user_head_default_large";
// The pull-down indicator's finished state.
constexpr int kRefreshFinished = 3;
constexpr int kRefreshRefreshing = 2;
// The title crossfade: fully swapped over this many points from 80 down.
constexpr CGFloat kTitleFadeStart = 80;
constexpr CGFloat kTitleFadeSpan = 74;

// Chooses the badge picture by masterType: 3 and 4 share one picture, and any other value gives
// null, which makes showUserInfo hide the badge.
const char* headerMasterPicture(std::int64_t masterType) {
  switch (masterType) {
    case 1: return "image_master_1_mini.png";
    case 2: return "image_master_2_mini.png";
    case 3:
    case 4: return "image_master_3_mini.png";
    default: return nullptr;
  }
}

// Places a bold number over a grey caption inside frame, starting the number at "0". Only the
// number label is returned, since that is the one the caller later updates.
std::shared_ptr<UILabel> headerCountLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const char* caption) {
  auto number = UILabel::create(CGRectMake(frame.origin.x, frame.origin.y + 8, frame.size.width, 22));
  number->setTextAlignment(NSTextAlignment::Center);
  number->setFont(UIFont::boldSystemFontOfSize(17));
  number->setTextColor(UIColor::colorWithRed(0.2, 0.2, 0.2, 1));
  number->setText("0");
  parent->addSubview(number);
  auto label = UILabel::create(CGRectMake(frame.origin.x, frame.origin.y + 31, frame.size.width, 16));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(UIFont::systemFontOfSize(12));
  label->setTextColor(UIColor::grayColor());
  label->setText(caption);
  parent->addSubview(label);
  return number;
}

// The header cell: the coloured background with the head picture, name,
// badge and follow button on it, then the row of three counts.
NibObjects buildDetailInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat bg = OtherUserDetailViewController::kBackgroundHeight;
  auto cell = UITableViewCell::create(UITableViewCellStyle::Default, "OtherUserDetailCell");
  // The cell is the 218-point background, plus the 56-point counts row, plus an 8-point gap: 282
  // points in all, which getCellHeight reports.
  cell->setFrame(CGRectMake(0, 0, w, bg + kHeaderCountsHeight + 8));
  cell->contentView()->setFrame(cell->bounds());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto content = cell->contentView();
  auto background = UIImageView::create(CGRectMake(0, 0, w, bg));
  background->setBackgroundColor(ColorStyle::readableGreenColor());
  content->addSubview(background);
  // The cover is 6 points wider than the head and starts 3 points higher, so a 3-point rim shows
  // around the head once both are rounded: (76 - 70) / 2 = 3.
  auto cover = UIView::create(CGRectMake((w - kHeaderHeadCoverSide) / 2, 56, kHeaderHeadCoverSide, kHeaderHeadCoverSide));
  cover->setBackgroundColor(UIColor::colorWithRed(1, 1, 1, 0.6));
  content->addSubview(cover);
  auto head = KXImageView::create(CGRectMake((w - kHeaderHeadSide) / 2, 59, kHeaderHeadSide, kHeaderHeadSide));
  head->setImage(UIImage::imageNamed(kHeaderDefaultHead));
  content->addSubview(head);
  auto name = UILabel::create(CGRectMake(20, 140, w - 40, 22));
  name->setTextAlignment(NSTextAlignment::Center);
  name->setFont(UIFont::boldSystemFontOfSize(17));
  name->setTextColor(UIColor::whiteColor());
  content->addSubview(name);
  auto badgeCover = UIView::create(CGRectMake(w - 40, 144, kHeaderBadgeSide, kHeaderBadgeSide));
  content->addSubview(badgeCover);
  auto badge = UIImageView::create(CGRectMake(0, 0, kHeaderBadgeSide, kHeaderBadgeSide));
  badgeCover->addSubview(badge);
  auto grade = UILabel::create(CGRectMake(20, 164, w - 40, 0));
  content->addSubview(grade);
  auto follow = UIButton::create(CGRectMake((w - 90) / 2, 174, 90, 30));
  // Stays hidden until showFollowButton decides from the user and relation.
  follow->setHidden(true);
  content->addSubview(follow);

  auto counts = UIView::create(CGRectMake(0, bg, w, kHeaderCountsHeight));
  counts->setBackgroundColor(UIColor::whiteColor());
  content->addSubview(counts);
  // Three equal columns; on a 375-point-wide screen each is 125 points.
  const CGFloat third = w / 3;
  auto adopted = headerCountLabel(counts, CGRectMake(0, 0, third, kHeaderCountsHeight), "被采纳");
  auto praised = headerCountLabel(counts, CGRectMake(third, 0, third, kHeaderCountsHeight), "获赞");
  auto friends = headerCountLabel(counts, CGRectMake(third * 2, 0, third, kHeaderCountsHeight), "学霸好友");
  // A button laid over the friends column makes that whole third tappable.
  auto friendsButton = UIButton::create(CGRectMake(third * 2, 0, third, kHeaderCountsHeight));
  counts->addSubview(friendsButton);

  auto controller = std::dynamic_pointer_cast<OtherUserDetailViewController>(owner);
  // Without a controller as owner, the cell is still returned, but no outlets or actions are
  // wired.
  if (!controller) return {cell};
  // The cell itself becomes the controller's view, which is why getCell casts view() back to a
  // cell.
  controller->setView(cell);
  controller->imageViewColor = background;
  controller->userHeadImageCover = cover;
  controller->userHeadImageView = head;
  controller->usernameLabel = name;
  controller->masterViewCover = badgeCover;
  controller->masterImageView = badge;
  controller->gradeLabel = grade;
  controller->followButton = follow;
  controller->adoptCountLabel = adopted;
  controller->agreeCountLabel = praised;
  controller->niceFriendsNum = friends;
  controller->buttonFriendNum = friendsButton;
  addScreenAction(*follow, controller, &OtherUserDetailViewController::followButtonOnClicked,
                  UIControlEventTouchUpInside);
  addScreenAction(*friendsButton, controller, &OtherUserDetailViewController::relationButtonOnClicked,
                  UIControlEventTouchUpInside);
  return {cell};
}

std::string headerFailureDetail(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : std::string();
}

void toastHeaderFailure(const std::shared_ptr<ServiceResultObject>& result) {
  KXToast::makeToastAtCenterPosition(
      headerFailureDetail(result),
      CGPointMake(UIScreen::mainScreen()->bounds().size.width / 2, LoadOtherUserTableViewProxy::kToastY), 0);
}

}  // namespace

OtherUserDetailViewController::OtherUserDetailViewController() : UIViewController(kName) {}

// Removes the observer, stops a pending detail request and closes any panel, so none of them
// outlives the header.
OtherUserDetailViewController::~OtherUserDetailViewController() {
  NotificationCenter::defaultCenter()->removeObserver(this);
  GetUserDetailService::getInstance()->stopGetOtherUserDetail(this);
  if (loadingView_) loadingView_->dismiss();
}

// The builder and the two named actions are registered under kName, the name the constructor
// passes.
void OtherUserDetailViewController::registerNib() {
  UINib::registerBuilder(kName, buildDetailInterface);
  nameScreenActions(kName,
                    screenAction("followButtonOnClicked:", &OtherUserDetailViewController::followButtonOnClicked),
                    screenAction("relationButtonOnClicked:", &OtherUserDetailViewController::relationButtonOnClicked));
}

void OtherUserDetailViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The background stretches upwards past the cell on a pull.
  view()->setClipsToBounds(false);
  // Anchoring at the bottom edge keeps the stretch in changeBackground growing upwards. The frame
  // is set again after the anchor change and then saved as the resting frame.
  imageViewColor->layer()->setAnchorPoint(CGPointMake(0.5, 1.0));
  imageViewColor->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kBackgroundHeight));
  bgOriginImageViewFrame_ = imageViewColor->frame();
  // A corner radius of half the width turns both the 76-point cover and the 70-point head into
  // circles.
  for (const std::shared_ptr<UIView>& round : {userHeadImageCover, std::shared_ptr<UIView>(userHeadImageView)}) {
    round->layer()->setCornerRadius(round->frame().size.width / 2);
    round->layer()->setMasksToBounds(true);
  }
  // Shows the held user at once, before the detail arrives.
  showUserInfo();
  loadUserDetail(true);
  NotificationCenter::defaultCenter()->addObserver(self(), &OtherUserDetailViewController::followStateChanged,
                                                   kFollowStateChange);
}

std::shared_ptr<UITableViewCell> OtherUserDetailViewController::getCell() {
  return std::dynamic_pointer_cast<UITableViewCell>(view());
}

CGFloat OtherUserDetailViewController::getCellHeight() { return view()->frame().size.height; }

// A null user loads nothing and shows no panel.
void OtherUserDetailViewController::loadUserDetail(bool withPanel) {
  if (!otherUser_) return;
  if (withPanel) showLoading(kLoadingDetail);
  std::weak_ptr<OtherUserDetailViewController> weak = self();
  GetUserDetailService::getInstance()->startGetOtherUserDetail(
      otherUser_, self(), [weak](const std::shared_ptr<User>& user, const std::shared_ptr<ServiceResultObject>& result) {
        auto me = weak.lock();
        if (!me) return;
        // A reply with no user keeps the held one, so the header still draws from the earlier
        // data.
        if (user) me->otherUser_ = user;
        me->handleLoadUserDetailResult(result);
      });
}

void OtherUserDetailViewController::handleLoadUserDetailResult(const std::shared_ptr<ServiceResultObject>& result) {
  // The button is drawn after a failure too, from the relation held: a
  // failed pull-to-refresh would otherwise leave it disabled for good.
  if (!(result && result->success())) toastHeaderFailure(result);
  showFollowButton();
  dismissLoading();
  showUserInfo();
  // Only a refresh in progress is finished here, so a first load leaves the indicators alone.
  if (updateView && updateView->is_updating()) {
    updateView->finishedAnimate(false);
    if (refreshUpdateView) refreshUpdateView->changeStateTo(kRefreshFinished);
  }
}

void OtherUserDetailViewController::showUserInfo() {
  if (!otherUser_) return;
  const User& user = *otherUser_;
  std::string name = user.username();
  // Example: username a with talletId 123 shows "a(123)"; an empty talletId, or one equal to the
  // name, shows the name alone.
  if (!user.talletId.empty() && user.talletId != user.username()) name += "(" + user.talletId + ")";
  usernameLabel->setText(name);
  if (const char* picture = headerMasterPicture(user.masterType)) {
    masterImageView->setImage(UIImage::imageNamed(picture));
    masterImageView->setHidden(false);
    masterViewCover->setHidden(false);
    // The badge sits 4 points right of the centred text's right edge. With the label centred at
    // 187.5 and 100 points of text, its left edge is 187.5 + 50 + 4 = 241.5. Text wider than the
    // label counts as the label's width.
    const CGFloat textWidth = std::min(usernameLabel->sizeThatFits(usernameLabel->frame().size).width,
                                       usernameLabel->frame().size.width);
    CGRect badge = masterViewCover->frame();
    badge.origin.x = usernameLabel->center().x + textWidth / 2 + 4;
    masterViewCover->setFrame(badge);
  } else {
    masterImageView->setHidden(true);
    masterViewCover->setHidden(true);
  }
  adoptCountLabel->setText(std::to_string(user.adoptedAnswerNum));
  agreeCountLabel->setText(std::to_string(user.zanNum));
  // An empty headURL keeps the picture already shown.
  if (!user.headURL.empty()) userHeadImageView->setUserHeadWithUrl(user.headURL, kHeaderDefaultHead);
  calculateFriendsNum();
}

void OtherUserDetailViewController::calculateFriendsNum() {
  const auto& relation = otherUser_ ? otherUser_->relation : nullptr;
  // Friends are following plus followed, and no relation gives 0; for example, 12 following and 30
  // followed show 42.
  friendsNum_ = relation ? relation->followingNum + relation->followedNum : 0;
  niceFriendsNum->setText(std::to_string(friendsNum_));
}

void OtherUserDetailViewController::showFollowButton() {
  // Hidden for a missing user or one's own profile. Otherwise the button is re-enabled each time,
  // which undoes the disabling in reloadUserDetail.
  if (!otherUser_ || UserCenter::myUserCenter()->isMyself(*otherUser_)) {
    followButton->setHidden(true);
    return;
  }
  followButton->setHidden(false);
  followButton->setEnabled(true);
  const bool following = otherUser_->relation && otherUser_->relation->isFollowing;
  if (following) {
    followButton->setBackgroundImage(UIImage::imageNamed(kFollowingPicture), UIControlStateNormal);
    followButton->setBackgroundImage(UIImage::imageNamed(kFollowingPicture), UIControlStateHighlighted);
  } else {
    followButton->setBackgroundImage(UIImage::imageNamed(kFollowPicture), UIControlStateNormal);
    followButton->setBackgroundImage(UIImage::imageNamed(kFollowDownPicture), UIControlStateHighlighted);
  }
}

void OtherUserDetailViewController::changeBackground(UIScrollView& scrollView) {
  const CGFloat y = scrollView.contentOffset().y;
  // x runs from 0 at offset 80 to 1 at offset 154. Offset 117 gives x = 0.5, so both title views
  // sit at alpha 0.5. Up to 80, unavTitleView is opaque and navTitleView clear; past 154 they are
  // reversed.
  const CGFloat x = (y - kTitleFadeStart) / kTitleFadeSpan;
  const double alpha = x <= 0 ? 1.0 : (x <= 1 ? 1.0 - x : 0.0);
  if (unavTitleView) unavTitleView->setAlpha(alpha);
  if (navTitleView) navTitleView->setAlpha(1.0 - alpha);
  const CGRect origin = bgOriginImageViewFrame_;
  // A pull (a negative offset) moves the background's top up by the pull and grows its height by
  // the same amount, keeping the bottom fixed. At y = -40 the frame starts at -40 with height 258.
  if (y < 0) {
    imageViewColor->setFrame(
        CGRectMake(origin.origin.x, origin.origin.y + y, origin.size.width, origin.size.height - y));
  } else {
    imageViewColor->setFrame(origin);
  }
}

void OtherUserDetailViewController::reloadUserDetail() {
  if (updateView) {
    updateView->loadingAnimate();
    updateView->setIs_updating(true);
  }
  if (refreshUpdateView) refreshUpdateView->changeStateTo(kRefreshRefreshing);
  // The follow button waits for the reply, after which showFollowButton enables it again on
  // success or failure.
  followButton->setEnabled(false);
  loadUserDetail(false);
}

void OtherUserDetailViewController::followButtonOnClicked(UIControl&) {
  if (!otherUser_) return;
  // When logged out, a confirm alert appears. Index 1, its second button, presents the login flow
  // with this header as delegate, so loginNavigationControllerWillDismiss runs afterwards.
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    std::weak_ptr<OtherUserDetailViewController> weak = self();
    KXAlertView::initWithTitle(kLoginGate, "", "取消", "确定", [weak](std::int64_t index) {
      auto me = weak.lock();
      if (!me || index != 1) return;
      auto parent = me->parentViewController();
      auto navigation = parent ? parent->navigationController() : nullptr;
      if (!navigation) return;
      auto login = LoginNavigationController::initAccordingToLoginRecord();
      login->setLoginNavigationDelegate(me);
      navigation->presentViewController(login, true, nullptr);
    })->show();
    return;
  }
  // Not following, or having no relation, follows at once; following asks for confirmation first.
  if (!(otherUser_->relation && otherUser_->relation->isFollowing)) {
    startFollow(true);
    return;
  }
  std::weak_ptr<OtherUserDetailViewController> weak = self();
  KXAlertView::initWithTitle("真的要取消关注" + otherUser_->username() + "吗？", "", "取消", "是的",
                             [weak](std::int64_t index) {
                               if (auto me = weak.lock(); me && index == 1) me->startFollow(false);
                             })
      ->show();
}

void OtherUserDetailViewController::startFollow(bool follow) {
  showLoading(follow ? kFollowing : kUnfollowing);
  // The change code travels in the notification so listeners know which way the count moves.
  const std::uint64_t change = follow ? kChangeFollowed : kChangeUnfollowed;
  std::weak_ptr<OtherUserDetailViewController> weak = self();
  // The user is captured now, so the notification names the user this request was for even if
  // otherUser_ is replaced meanwhile.
  auto user = otherUser_;
  auto done = [weak, user, change](const std::shared_ptr<ServiceResultObject>& result) {
    auto me = weak.lock();
    if (!me) return;
    me->dismissLoading();
    // Only code 0 counts as success here. Any other code, or a null result, toasts and posts
    // nothing.
    if (!(result && result->code == 0)) {
      toastHeaderFailure(result);
      return;
    }
    Notification notification;
    notification.name = kFollowStateChange;
    notification.sender = me.get();
    notification.userInfoPtr = std::make_shared<const Value>(Value{{kKeyOtherChange, change}});
    notification.userInfoObjects[kKeyOtherUser] = user;
    // This header hears its own post too: followStateChanged, not this reply, updates the count
    // and the button.
    NotificationCenter::defaultCenter()->post(notification);
  };
  auto service = UserRelationService::getInstance();
  if (follow) {
    service->startFollowUser(user, self(), done);
  } else {
    service->startDefriendUser(user, self(), done);
  }
}

void OtherUserDetailViewController::followStateChanged(const Notification& notification) {
  auto user = notification.userInfoObject<User>(kKeyOtherUser);
  if (!user || !otherUser_) return;
  const Value& info = notification.userInfo();
  // A missing or non-unsigned change reads as 0, which moves no count and marks the user as not
  // followed.
  const std::uint64_t change =
      info.is_object() && info.contains(kKeyOtherChange) && info[kKeyOtherChange].is_number_unsigned()
          ? info[kKeyOtherChange].get<std::uint64_t>()
          : 0;
  // Followed steps by +1, unfollowed by -1, and anything else by 0.
  const std::int64_t step = change == kChangeFollowed ? 1 : (change == kChangeUnfollowed ? -1 : 0);
  // A matching userId means this header shows the user just followed or unfollowed. Its friend
  // count, relation and button follow the change, and a missing relation is created first.
  if (user->userId == otherUser_->userId) {
    friendsNum_ += step;
    niceFriendsNum->setText(std::to_string(friendsNum_));
    if (!otherUser_->relation) otherUser_->relation = std::make_shared<UserRelation>();
    otherUser_->relation->isFollowing = change == kChangeFollowed;
    showFollowButton();
  }
  // My own profile: my following count moved.
  if (UserCenter::myUserCenter()->isMyself(*otherUser_)) {
    friendsNum_ += step;
    niceFriendsNum->setText(std::to_string(friendsNum_));
  }
}

void OtherUserDetailViewController::relationButtonOnClicked(UIControl&) {
  auto parent = parentViewController();
  auto navigation = parent ? parent->navigationController() : nullptr;
  if (!navigation || !otherUser_) return;
  // The relation list opens on the shown user, with its follow controls hidden.
  auto relations = std::make_shared<MyRelationViewController>();
  relations->setRelationOwner(otherUser_);
  relations->setIsShowFollowElement(false);
  navigation->pushViewController(relations, true);
}

void OtherUserDetailViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  // A cancelled login does nothing. Logging in as the shown user returns to the root at the home
  // tab; for anyone else, the detail loads again with the panel, so the relation matches the new
  // account.
  if (!UserCenter::myUserCenter()->isLoggedIn() || !otherUser_) return;
  if (UserCenter::myUserCenter()->isMyself(*otherUser_)) {
    QKControllerManager::sharedManager()->backRootViewWithPage(kHomePage, true);
    return;
  }
  loadUserDetail(true);
}

void OtherUserDetailViewController::showLoading(const char* title) {
  // Closing any current panel first keeps only one on screen.
  dismissLoading();
  loadingView_ = KXLoadingView::initWithTitle(title);
  loadingView_->show();
}

void OtherUserDetailViewController::dismissLoading() {
  // exchange clears the member before dismiss, so a second call finds nothing to close.
  if (auto panel = std::exchange(loadingView_, nullptr)) panel->dismiss();
}

}  // namespace kelvo
