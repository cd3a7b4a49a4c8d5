/*
 * Checks the rank views built from their nibs, with a test user set as the current one. It covers
 * how the top-three cell fills, clears and handles taps, how a list row shows its highlight, arrow
 * and plate width, how the rank bars treat a repeated entry, and the share card's text, crown and
 * avatar. The fixture is the delegate of both cell kinds and records each callback as a string in
 * `calls`, so a test can compare the whole order of events in one check. SetUp sets the site
 * address and registers both nibs before any cell is loaded. TearDown clears the current user so
 * it does not carry into the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserRank.h"
#include "account/session/UserCenter.h"
#include "daily/view/RankCell.h"
#include "daily/view/RankShareView.h"
#include "daily/view/RankTopCell.h"
#include "daily/view/UserRankView.h"
#include "kit/image/KXImageView.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

// Score is 900 minus the place, so place 1 gives 899, the text the top cell test expects. `change`
// defaults to 0, which the list row table treats as an unknown change that shows no arrow.
std::shared_ptr<User> entry(const std::string& id, std::int64_t place, std::int32_t change = 0) {
  auto user = std::make_shared<User>();
  user->userId = id;
  user->setUsername("用户" + id);
  user->rank = std::make_shared<UserRank>();
  user->rank->position = place;
  user->rank->score = 900 - place;
  user->rank->changeType = change;
  return user;
}

// The picture a view was given by name, found in the bundle or not.
std::string imageName(const UIImageView& view) {
  // A picture found in the bundle reports its own name. Otherwise the name asked for when the
  // picture was missing is used, or an empty string when neither is known.
  const auto& image = view.image();
  return image ? image->name() : UIImage::missingNameOf(image).value_or("");
}

// Being both delegates lets one fixture receive the callbacks of the top cell and of the list row.
class RankViews : public ::testing::Test, public RankTopCellDelegate, public RankCellDelegate {
 protected:
  void SetUp() override {
    // The share card test expects its download address under this site.
    ServerConfig::shared()->setSiteURL("http://site.test");
    RankTopCell::registerNib();
    RankCell::registerNib();
    // `me` at place 5 becomes the current user, which the cells compare entries against to tell
    // one's own place.
    me = entry("me", 5);
    UserCenter::myUserCenter()->setMyUserForTesting(me);
  }
  void TearDown() override { UserCenter::myUserCenter()->setMyUserForTesting(nullptr); }

  template <typename Cell>
  static std::shared_ptr<Cell> load(const char* nib) {
    // Takes the nib's first top-level object. `dynamic_pointer_cast` yields null if that object is
    // not a `Cell`, and `at(0)` throws on an empty nib.
    return std::dynamic_pointer_cast<Cell>(UINib::nibWithNibName(nib)->instantiateWithOwner(nullptr).at(0));
  }

  void rankTopCellDidTapUserHead(RankTopCell&, const std::shared_ptr<User>& user) override {
    calls.push_back("open " + user->userId);
  }
  void ranktopCellDidLongPressUserHead(RankTopCell&, const std::shared_ptr<User>& user) override {
    // The user may be null; it is then recorded as nobody.
    calls.push_back("report " + (user ? user->userId : std::string("nobody")));
  }
  void rankCellDidLongPressUser(RankCell&, const std::shared_ptr<User>& user) override {
    calls.push_back("report row " + user->userId);
  }

  std::shared_ptr<User> me;
  std::vector<std::string> calls;
};

TEST_F(RankViews, TopCellLeavesMissingPlacesWaitingWithTheirDefaultPictures) {
  auto cell = load<RankTopCell>(RankTopCell::kNibName);
  cell->setTopUsers({entry("a", 1)});
  EXPECT_EQ(cell->userNames[0]->text(), "用户a");
  EXPECT_EQ(cell->userScores[0]->text(), "899");
  const char* defaults[] = {"", "image_user_rank_default_middle", "image_user_rank_default_small"};
  for (std::size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cell->userNames[i]->text(), RankTopCell::kEmptyName);
    // An empty place's name label is also moved back to x 0, not only emptied.
    EXPECT_EQ(cell->userNames[i]->frame().origin.x, 0);
    EXPECT_EQ(cell->userScores[i]->text(), "");
    EXPECT_EQ(imageName(*cell->userAvatars[i]), defaults[i]);
    EXPECT_EQ(cell->masterIcons[i]->image(), nullptr);
  }
  // A shorter list after a longer one empties the places it no longer has.
  cell->setTopUsers({entry("a", 1), entry("b", 2), entry("c", 3)});
  cell->setTopUsers({entry("a", 1), entry("b", 2)});
  // Shrinking from three entries to two nulls the third user as well as its label.
  EXPECT_EQ(cell->users[2], nullptr);
  EXPECT_EQ(cell->userNames[2]->text(), RankTopCell::kEmptyName);
}

TEST_F(RankViews, TopCellOpensOthersOnlyAndReportsLongPresses) {
  auto cell = load<RankTopCell>(RankTopCell::kNibName);
  // The no-op deleter lets the cell hold the fixture as its delegate without ever deleting it; the
  // fixture outlives the cell inside the test body.
  auto self = std::shared_ptr<RankViews>(this, [](RankViews*) {});
  cell->setDelegate(self);
  cell->setTopUsers({entry("a", 1), me, entry("c", 3)});
  // Taps the avatars of a, me and c in that order. Tapping one's own head opens nothing, so only
  // "open a" and "open c" are recorded.
  for (const auto& button : cell->avatarButtons) cell->onUserAvatar(*button);
  // An unknown tag is nobody.
  auto stray = UIButton::create();
  stray->setTag(14);
  cell->onUserAvatar(*stray);
  cell->longPressUser(cell->users[1]);
  // The stray tap adds nothing, and the long press on the middle place reports me.
  EXPECT_EQ(calls, (std::vector<std::string>{"open a", "open c", "report me"}));
}

TEST_F(RankViews, ListRowHighlightsOnlyOnesOwnPlaceAndArrowsOnlyMovement) {
  struct Row {
    const char* name;
    std::shared_ptr<User> user;
    std::int32_t kind;
    bool plate;
    std::string arrow;  // empty: hidden
  };
  // Colours are given as 0–255 components over 255 and compared by value.
  const UIColor highlight = UIColor::colorWithRed(63.0 / 255, 209.0 / 255, 173.0 / 255, 1);
  const UIColor grey = UIColor::colorWithRed(115.0 / 255, 115.0 / 255, 115.0 / 255, 1);
  // Kind 1 shows the up arrow, 3 the down arrow, and 2 and 0 show none. This applies only on one's
  // own row: another user's row ignores the kind and gets neither plate nor arrow.
  const std::vector<Row> rows = {
      {"own, up", me, 1, true, "image_rank_up"},
      {"own, unchanged", me, 2, true, ""},
      {"own, down", me, 3, true, "image_rank_down"},
      {"own, unknown", me, 0, true, ""},
      {"another, kind ignored", entry("x", 42), 1, false, ""},
  };
  auto cell = load<RankCell>(RankCell::kNibName);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cell->setUserRankValue(row.user, row.kind);
    EXPECT_EQ(!cell->rankingIndicator->isHidden(), row.plate);
    EXPECT_EQ(cell->rankingPosition->textColor(), row.plate ? highlight : grey);
    EXPECT_EQ(cell->changeIndicator->isHidden(), row.arrow.empty());
    if (!row.arrow.empty()) {
      EXPECT_EQ(imageName(*cell->changeIndicator), row.arrow);
    }
    // The place text is the entry's position whatever the kind.
    EXPECT_EQ(cell->rankingPosition->text(), std::to_string(row.user->rank->position));
  }
  // The plate is as wide as the place text and 20 more.
  cell->setUserRankValue(entry("y", 7), 0);
  // Places 7 and 77 differ by one digit, so a wider plate for 77 shows that the width follows the
  // text. A width over 20 for a single digit shows the text width is added to the 20.
  const CGFloat one = cell->rankingIndicator->frame().size.width;
  cell->setUserRankValue(entry("y", 77), 0);
  EXPECT_GT(cell->rankingIndicator->frame().size.width, one);
  EXPECT_GT(one, 20);
  auto self = std::shared_ptr<RankViews>(this, [](RankViews*) {});
  cell->setDelegate(self);
  cell->setUserRankValue(nullptr, 0);  // nothing for no entry
  // The previous entry stays on the cell after a null one.
  EXPECT_EQ(cell->user->userId, "y");
}

// Both bar kinds skip an entry that is the same object as the one already drawn. Editing `mine`
// and passing it again keeps "150" and the arrow, while a new object with changeType 2 is redrawn
// as "149" with the arrow hidden.
TEST_F(RankViews, BarsKeepWhatTheyDrewForTheSameEntry) {
  std::vector<std::shared_ptr<UserRankView>> bars = {UserRankView::create(CGRectMake(0, 0, 320, 50)),
                                                      UserOutRankView::create(CGRectMake(0, 0, 320, 50))};
  for (const auto& bar : bars) {
    auto mine = entry("me", 150, 1);
    bar->setRankValue(mine);
    EXPECT_EQ(bar->rankingPosition->text(), "150");
    EXPECT_FALSE(bar->changeIndicator->isHidden());
    mine->rank->changeType = 2;
    mine->rank->position = 149;
    bar->setRankValue(mine);
    EXPECT_EQ(bar->rankingPosition->text(), "150");
    EXPECT_FALSE(bar->changeIndicator->isHidden());
    // Another object of the same user is drawn afresh.
    bar->setRankValue(entry("me", 149, 2));
    EXPECT_EQ(bar->rankingPosition->text(), "149");
    EXPECT_TRUE(bar->changeIndicator->isHidden());
  }
}

TEST_F(RankViews, ShareCardCrownsTheTopThreeAndKeepsItsText) {
  auto card = RankShareView::create();
  // The download address is built from the site set in SetUp.
  const std::string download = "http://site.test/apps/qk/fenxiang";
  EXPECT_EQ(card->getRankShareText(),
            "努力答题助人为乐，就能登上Kelvo排行榜！没错，我要做Kelvo的下一个学霸大神~大家来膜拜吧！作业答疑神器，"
            "Kelvo下载地址： " +
                download);
  // Place 4 is outside the top three, so the crown stays hidden. With no head bytes the default
  // avatar is shown.
  card->setRankShareView(entry("me", 4), 2, nullptr);
  EXPECT_TRUE(card->rankingTopIcon->isHidden());
  EXPECT_EQ(card->rankingPosition->text(), "第4名，快来膜拜吧！");
  EXPECT_EQ(imageName(*card->userAvatar), "image_user_default");
  EXPECT_EQ(card->getRankShareText(),
            "我在#Kelvo#上答题无数，跻身采纳之星第4名，快来膜拜吧!作业答疑神器，Kelvo下载地址： " + download);
  card->setRankShareView(entry("me", 2), 7, nullptr);
  EXPECT_FALSE(card->rankingTopIcon->isHidden());
  // The crown picture's name ends in the place, here 2.
  EXPECT_EQ(imageName(*card->rankingTopIcon), "image_rank_top_icon_2");
  EXPECT_EQ(card->rankingType->text(), "排行榜");
  // No place: nothing changes.
  auto placeless = entry("me", 1);
  placeless->rank = nullptr;
  // An entry whose rank is null leaves the card as it was, so the type label set for place 2
  // remains.
  card->setRankShareView(placeless, 1, nullptr);
  EXPECT_EQ(card->rankingType->text(), "排行榜");
}

TEST_F(RankViews, ShareCardShowsTheHeadItIsGivenEachTime) {
  // Renders a blank square of the given side and encodes it as PNG, so the width of the shown
  // image tells which bytes were used.
  const auto headOfSide = [](CGFloat side) {
    UIGraphicsBeginImageContext(CGSizeMake(side, side));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return UIImagePNGRepresentation(image);
  };
  const Bytes small = headOfSide(4);
  const Bytes large = headOfSide(9);
  auto card = RankShareView::create();
  const auto shownSide = [&] { return card->userAvatar->image()->size().width; };
  card->setRankShareView(entry("me", 4), 2, &small);
  EXPECT_EQ(shownSide(), 4);
  // Passing the same bytes again still shows them.
  card->setRankShareView(entry("me", 4), 2, &small);
  EXPECT_EQ(shownSide(), 4);
  card->setRankShareView(entry("me", 4), 2, &large);
  EXPECT_EQ(shownSide(), 9);
  // Null bytes fall back to the default avatar. The next bytes are shown again, so the card does
  // not keep an earlier head in place of the one it is given.
  card->setRankShareView(entry("me", 4), 2, nullptr);
  EXPECT_EQ(imageName(*card->userAvatar), "image_user_default");
  card->setRankShareView(entry("me", 4), 2, &large);
  EXPECT_EQ(shownSide(), 9);
}

}  // namespace
}  // namespace kelvo
