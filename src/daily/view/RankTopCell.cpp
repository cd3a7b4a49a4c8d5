/*
 * Builds and drives the leaderboard's top-three row. buildRankTopCell is registered under the
 * cell's interface name; it makes the cell and three columns of picture, tap button, name, badge
 * and score, and stores each view in the cell's arrays at the place's index. setTopUsers or
 * setTopUser1 keep the entries in users and either fill each column or reset it to its empty look.
 * Taps and long presses find the entry in users, by button tag or by which handler fired, and hand
 * it to the delegate, which is held weakly.
 */
#include "daily/view/RankTopCell.h"

#include <string>

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "account/session/UserCenter.h"
#include "foundation/util/ImageViewStyle.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Indexed by place - 1, so place 1 gets the large default, matching its 60-point picture.
constexpr const char* kDefaultHeads[] = {"image_user_rank_default_large", "image_user_rank_default_middle",
                                         "image_user_rank_default_small"};
// Button tags are this value plus the column index: 11, 12 and 13 for places 1 to 3. onUserAvatar
// subtracts it again.
constexpr std::int64_t kFirstAvatarTag = 11;

NibObjects buildRankTopCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = RankTopCell::create(CGRectMake(0, 0, w, RankTopCell::kHeight));
  cell->setBackgroundColor(UIColor::whiteColor());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // Place 1 in the middle, a little larger and higher; 2 left, 3 right.
  const CGFloat centres[] = {w / 2, w / 2 - w / 3, w / 2 + w / 3};
  // For w = 320 the centres are 160, about 53.3 and about 266.7. Place 1 gets a 60-point picture
  // at top 4 and the others a 50-point one at top 12, so the bottoms land at 64 and 62.
  const CGFloat sides[] = {60, 50, 50};
  const CGFloat tops[] = {4, 12, 12};
  const CGFloat column = ImageViewStyle::kRankTopCellWidth;
  for (std::size_t i = 0; i < 3; ++i) {
    // Each holder is one column wide, centred on its centre, and the full cell height.
    auto holder = UIView::create(CGRectMake(centres[i] - column / 2, 0, column, RankTopCell::kHeight));
    cell->contentView()->addSubview(holder);
    const CGFloat side = sides[i];
    auto avatar = KXImageView::create(CGRectMake((column - side) / 2, tops[i], side, side));
    avatar->setContentMode(UIViewContentMode::ScaleAspectFill);
    avatar->setClipsToBounds(true);
    avatar->layer()->setCornerRadius(side / 2);
    holder->addSubview(avatar);
    // The button copies the picture's frame inside the holder, so it covers exactly the picture
    // and, added after it, takes its touches.
    auto button = UIButton::create(avatar->frame());
    button->setTag(kFirstAvatarTag + static_cast<std::int64_t>(i));
    button->setAccessibilityLabel("第" + std::to_string(i + 1) + "名");
    addScreenAction(*button, cell, &RankTopCell::onUserAvatar, UIControlEventTouchUpInside);
    holder->addSubview(button);
    auto press = UILongPressGestureRecognizer::create();
    // Each column gets its own long-press handler, because these handlers do not read the tag to
    // tell which place was pressed.
    addScreenAction(*press, cell,
                    i == 0   ? &RankTopCell::onLongPressUserAvatar1
                    : i == 1 ? &RankTopCell::onLongPressUserAvatar2
                             : &RankTopCell::onLongPressUserAvatar3);
    button->addGestureRecognizer(press);
    auto name = UILabel::create(CGRectMake(0, 70, column, 18));
    name->setFont(UIFont::systemFontOfSize(13));
    name->setTextColor(UIColor::colorWithWhite(0.2, 1));
    name->setTextAlignment(NSTextAlignment::Center);
    holder->addSubview(name);
    auto master = UIImageView::create(CGRectMake(column - 13, 72, 13, 13));
    master->setHidden(true);
    holder->addSubview(master);
    auto score = UILabel::create(CGRectMake(0, 90, column, 16));
    score->setFont(UIFont::systemFontOfSize(12));
    score->setTextColor(UIColor::colorWithRed(63.0 / 255, 209.0 / 255, 173.0 / 255, 1));
    score->setTextAlignment(NSTextAlignment::Center);
    holder->addSubview(score);
    // Writes at index i, so index 0 is place 1 even though it sits in the middle.
    cell->userAvatars[i] = avatar;
    cell->userNames[i] = name;
    cell->userScores[i] = score;
    cell->masterIcons[i] = master;
    cell->avatarButtons[i] = button;
  }
  return {cell};
}

}  // namespace

void RankTopCell::registerNib() {
  UINib::registerBuilder(kNibName, buildRankTopCell);
  // Binds each action name to its member function under the name "RankTopCell".
  nameScreenActions("RankTopCell", screenAction("onUserAvatar:", &RankTopCell::onUserAvatar),
                    screenAction("onLongPressUserAvatar1:", &RankTopCell::onLongPressUserAvatar1),
                    screenAction("onLongPressUserAvatar2:", &RankTopCell::onLongPressUserAvatar2),
                    screenAction("onLongPressUserAvatar3:", &RankTopCell::onLongPressUserAvatar3));
}

void RankTopCell::setTopUsers(const std::vector<std::shared_ptr<User>>& list) {
  // Clears the entries first. setTopUser1 then writes all three slots, and a missing list entry
  // becomes null, so a list of two leaves place 3 empty.
  users = {};
  setTopUser1(list.size() > 0 ? list[0] : nullptr, list.size() > 1 ? list[1] : nullptr,
              list.size() > 2 ? list[2] : nullptr);
}

void RankTopCell::setTopUser1(const std::shared_ptr<User>& user1, const std::shared_ptr<User>& user2,
                              const std::shared_ptr<User>& user3) {
  users = {user1, user2, user3};
  // Each slot is either filled or reset, so nothing from an earlier entry stays in a column.
  for (std::size_t i = 0; i < users.size(); ++i) {
    if (users[i]) {
      showUser(i);
    } else {
      resetTopRankValue(static_cast<int>(i) + 1);
    }
  }
}

void RankTopCell::showUser(std::size_t i) {
  const User& user = *users[i];
  userAvatars[i]->setUserHeadWithUrl(user.headURL, -1);
  userNames[i]->setText(user.username());
  // An entry without rank data shows a score of 0.
  userScores[i]->setText(std::to_string(user.rank ? user.rank->score : 0));
  ImageViewStyle::setMasterRankTopImage(*masterIcons[i], static_cast<int>(user.masterType), *userNames[i]);
}

void RankTopCell::resetTopRankValue(int place) {
  // Ignores places outside 1 to 3, which keeps the index inside the three-slot arrays.
  if (place < 1 || place > 3) return;
  const auto i = static_cast<std::size_t>(place - 1);
  resetUserAvatar(*userAvatars[i], *userNames[i], *userScores[i], *masterIcons[i], kDefaultHeads[i]);
}

void RankTopCell::resetUserAvatar(KXImageView& avatar, UILabel& name, UILabel& score, UIImageView& master,
                                  const char* defaultHead) {
  avatar.setImage(UIImage::imageNamed(defaultHead));
  name.setText(kEmptyName);
  name.setTextAlignment(NSTextAlignment::Center);
  CGRect frame = name.frame();
  // Puts the name back at the column's left edge, where the builder placed it.
  frame.origin.x = 0;
  name.setFrame(frame);
  score.setText("");
  master.setImage(nullptr);
}

void RankTopCell::startOtherUser(const std::shared_ptr<User>& user) {
  if (!user) return;
  const auto& me = UserCenter::myUserCenter()->myUser();
  // A tap on one's own picture does nothing. The match is by userId, not by pointer, and with no
  // logged-in user every tap goes through.
  if (me && me->userId == user->userId) return;
  // Does nothing once the delegate is gone, since only a weak reference is kept.
  if (auto delegate = delegate_.lock()) delegate->rankTopCellDidTapUserHead(*this, user);
}

void RankTopCell::longPressUser(const std::shared_ptr<User>& user) {
  if (auto delegate = delegate_.lock()) delegate->ranktopCellDidLongPressUserHead(*this, user);
}

void RankTopCell::onUserAvatar(UIControl& sender) {
  // Tag 12 gives index 1, the entry at place 2. A tag outside 11 to 13 passes null, which
  // startOtherUser ignores.
  const std::int64_t index = sender.tag() - kFirstAvatarTag;
  startOtherUser(index >= 0 && index < 3 ? users[static_cast<std::size_t>(index)] : nullptr);
}

void RankTopCell::onLongPressUserAvatar1(UIGestureRecognizer& recognizer) {
  // Acts only in the Began state, so one press sends one request rather than one per state change.
  // An empty place passes null to the delegate.
  if (recognizer.state() == UIGestureRecognizerState::Began) longPressUser(users[0]);
}
void RankTopCell::onLongPressUserAvatar2(UIGestureRecognizer& recognizer) {
  if (recognizer.state() == UIGestureRecognizerState::Began) longPressUser(users[1]);
}
void RankTopCell::onLongPressUserAvatar3(UIGestureRecognizer& recognizer) {
  if (recognizer.state() == UIGestureRecognizerState::Began) longPressUser(users[2]);
}

}  // namespace kelvo
