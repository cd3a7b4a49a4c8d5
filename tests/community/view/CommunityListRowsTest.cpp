// The board lists' rows: a topic row's frames and tags from its topic, the
// table height before any row exists against the row's own height, the
// comment counter, the touches; the banner row's height, close control and
// closing in step with its table.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/banner/BannerCenter.h"
#include "account/banner/BaseBanner.h"
#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/view/CommunityBannerCell.h"
#include "community/view/CommunityListCell.h"
#include "community/view/CommunityViewsRegistration.h"
#include "foundation/util/CommonUtil.h"
#include "kit/control/KXLabel.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace community_list_rows_test {

// One line of the 14-point topic text.
CGFloat lineHeight() { return UIFont::systemFontOfSize(CommunityListCell::kFontSize).lineHeight(); }

template <typename Cell>
std::shared_ptr<Cell> loadRow() {
  registerCommunityViews();
  return std::dynamic_pointer_cast<Cell>(loadNibNamed(Cell::kName, nullptr).at(0));
}

// Far more than three lines at the row's width.
std::string longText() {
  std::string text;
  for (int i = 0; i < 90; ++i) text += "字";
  return text;
}

std::shared_ptr<CommunityArticle> topic(std::optional<std::string> text, std::optional<std::string> picture,
                                        std::int64_t type = 0, std::int64_t block = 1,
                                        std::optional<std::string> grade = std::nullopt) {
  auto a = std::make_shared<CommunityArticle>();
  a->setArticleID(7);
  a->setContent(std::move(text));
  a->setImageURL(std::move(picture));
  a->setType(type);
  a->setTypeName(type ? std::optional<std::string>("精华") : std::nullopt);
  a->setBlockID(block);
  a->setGrade(std::move(grade));
  a->setSubmitTimeStr("3天前");
  auto user = std::make_shared<User>();
  user->setUsername("小明");
  a->setUser(user);
  return a;
}

TEST(CommunityListRows, TableHeightsAndTheRowsOwnFrames) {
  struct Row {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> picture;
    std::int64_t type;
    CGFloat tableHeight;
    CGFloat ownHeight;
    bool textShown, pictureShown, footerShown;
  };
  const CGFloat threeLines = 56 + 3 * lineHeight();
  const CGFloat twoLines = 56 + 2 * lineHeight();
  const Row rows[] = {
      {"text and picture", longText(), "http://img/p.jpg", 2, threeLines + 64 + 10 + 40 + 10,
       threeLines + 64 + 10 + 40 + 10, true, true, true},
      {"text only", longText(), std::nullopt, 0, threeLines + 40 + 10, threeLines + 40 + 10, true, false, true},
      // Type 1 drops its picture and footer; the table still adds 10 for
      // the footer it does not show.
      {"type 1 with text and picture", longText(), "http://img/p.jpg", 1, twoLines + 10 + 10, twoLines + 10, true,
       false, false},
      {"picture only", std::nullopt, "http://img/p.jpg", 0, 170, 170, false, true, true},
      {"picture only of type 1", std::string(), "http://img/p.jpg", 1, 140, 130, false, true, false},
  };
  auto cell = loadRow<CommunityListCell>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto a = topic(row.text, row.picture, row.type);
    EXPECT_NEAR(CommunityListCell::getCellContentHeight(*a), row.tableHeight, 1e-6);
    cell->setCellContent(a);
    EXPECT_NEAR(cell->frame().size.height, row.ownHeight, 1e-6);
    EXPECT_EQ(!cell->labelContent->isHidden(), row.textShown);
    EXPECT_EQ(!cell->viewImageContent->isHidden(), row.pictureShown);
    EXPECT_EQ(!cell->viewFooter->isHidden(), row.footerShown);
  }
  EXPECT_TRUE(testing::settleNetwork());
}

TEST(CommunityListRows, TypeOneShowsTwoLinesWrappedAtCharacters) {
  auto cell = loadRow<CommunityListCell>();
  cell->setCellContent(topic(longText(), std::string("http://img/p.jpg"), 1));
  EXPECT_EQ(cell->labelContent->numberOfLines(), 2);
  EXPECT_EQ(cell->labelContent->lineBreakMode(), NSLineBreakMode::ByCharWrapping);
  // A reused row shows the next topic's three lines, cut at the tail, and
  // its picture under them.
  cell->setCellContent(topic(longText(), std::string("http://img/p.jpg"), 0));
  EXPECT_EQ(cell->labelContent->numberOfLines(), 3);
  EXPECT_EQ(cell->labelContent->lineBreakMode(), NSLineBreakMode::ByTruncatingTail);
  EXPECT_NEAR(cell->viewImageContent->frame().origin.y, 56 + 3 * lineHeight() + 10, 1e-6);
  EXPECT_TRUE(testing::settleNetwork());
}

TEST(CommunityListRows, TagsShowAndSitByBoardGradeAndType) {
  struct Row {
    const char* name;
    std::int64_t block;
    std::optional<std::string> grade;
    std::int64_t type;
    bool gradeShown, typeShown;
  };
  const Row rows[] = {
      {"study board, grade, type 2", 2, "三年级", 2, true, true},
      {"study board, empty grade, type 1", 2, std::string(), 1, false, true},
      {"another board with a grade", 3, "三年级", 2, false, true},
      {"type 0", 2, "三年级", 0, true, false},
      {"type 3", 1, std::nullopt, 3, false, false},
  };
  auto cell = loadRow<CommunityListCell>();
  const CGFloat gradeRight = CGRectGetMaxX(cell->imageViewGrade->frame());
  const CGFloat headWidth = cell->headView->frame().size.width;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cell->setCellContent(topic(std::string("题目"), std::nullopt, row.type, row.block, row.grade));
    EXPECT_EQ(!cell->imageViewGrade->isHidden(), row.gradeShown);
    EXPECT_EQ(!cell->labelGrade->isHidden(), row.gradeShown);
    EXPECT_EQ(!cell->imageViewTop->isHidden(), row.typeShown);
    EXPECT_EQ(!cell->labelTop->isHidden(), row.typeShown);
    if (row.gradeShown) {
      EXPECT_EQ(cell->labelGrade->text(), "三年级");
      EXPECT_NEAR(CGRectGetMaxX(cell->imageViewGrade->frame()), gradeRight, 1e-6);
    }
    if (!row.typeShown) continue;
    const CGRect tag = cell->imageViewTop->frame();
    const CGFloat end = row.gradeShown ? cell->imageViewGrade->frame().origin.x - 10 : headWidth - 10;
    EXPECT_NEAR(CGRectGetMaxX(tag), end, 1e-6);
    EXPECT_NEAR(cell->labelTop->frame().origin.x, tag.origin.x + 8, 1e-6);
    EXPECT_EQ(cell->labelTop->text(), "精华");
  }
}

TEST(CommunityListRows, CounterAndTimeTexts) {
  auto cell = loadRow<CommunityListCell>();
  struct Count {
    std::int64_t count;
    const char* shown;
  };
  for (const Count& c : {Count{0, "0"}, Count{9999, "9999"}, Count{10000, "..."}}) {
    auto a = topic(std::string("题目"), std::nullopt);
    a->setCommentCount(c.count);
    cell->setCellContent(a);
    EXPECT_EQ(cell->labelCommentNumber->text(), c.shown);
  }
  auto a = topic(std::string("题目"), std::nullopt);
  a->setLastCommentTimeStr(std::string());
  cell->setCellContent(a);
  EXPECT_EQ(cell->labelDate->text(), "3天前");
  a->setLastCommentTimeStr(std::string("刚刚"));
  cell->setCellContent(a);
  EXPECT_EQ(cell->labelDate->text(), "刚刚");
}

class TouchLog : public CommunityListCellDelegate {
 public:
  void communityListCellDidTouchUser(CommunityListCell&) override { ++users; }
  void communityListCellDidTouchImage(CommunityListCell&) override { ++pictures; }
  void communityListCellDidLongPress(CommunityListCell&) override { ++presses; }
  int users = 0, pictures = 0, presses = 0;
};

TEST(CommunityListRows, TouchesReachTheDelegateAndALongPressOnce) {
  auto window = UIWindow::create();
  window->makeKeyAndVisible();
  auto cell = loadRow<CommunityListCell>();
  cell->setCellContent(topic(std::string("看图"), std::string("http://img/p.jpg")));
  window->addSubview(cell);
  auto log = std::make_shared<TouchLog>();
  cell->setDelegate(log);
  ASSERT_TRUE(UIEventSimulator::tapView(cell->buttonUserHead));
  ASSERT_TRUE(UIEventSimulator::tapView(cell->imageViewContent));
  UIEventSimulator::longPress(window, CGPointMake(200, 60), 2.0);
  EXPECT_EQ(log->users, 1);
  EXPECT_EQ(log->pictures, 1);
  EXPECT_EQ(log->presses, 1);
  UIEventSimulator::resetForTesting();
  EXPECT_TRUE(testing::settleNetwork());
}

// A list of one banner row over two topic rows; the banner row counts only
// while the banner shows, as the board list counts it.
class BannerList : public UITableViewDataSource {
 public:
  BannerList(std::shared_ptr<BaseBanner> banner, std::shared_ptr<UITableView> table)
      : banner_(std::move(banner)), table_(std::move(table)) {}
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override {
    return 2 + (banner_->isNeedShow ? 1 : 0);
  }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&,
                                                                  const NSIndexPath& indexPath) override {
    if (banner_->isNeedShow && indexPath.row == 0) {
      auto row = loadRow<CommunityBannerCell>();
      row->setCellContent(banner_, table_.lock());
      bannerRow = row;
      return row;
    }
    return UITableViewCell::create(UITableViewCellStyle::Default, "topic");
  }
  std::weak_ptr<CommunityBannerCell> bannerRow;

 private:
  std::shared_ptr<BaseBanner> banner_;
  std::weak_ptr<UITableView> table_;
};

std::shared_ptr<BaseBanner> boardBanner(bool closable) {
  auto banner = std::make_shared<BaseBanner>();
  banner->locationId = 3;
  banner->startTime = CommonUtil::getCurrentServerTime() - 60;
  banner->endTime = CommonUtil::getCurrentServerTime() + 86400;
  banner->bannerHeight = 120;
  banner->isClosable = closable;
  banner->isNeedShow = true;
  return banner;
}

TEST(CommunityBannerRow, HeightCloseControlAndTouch) {
  auto closable = boardBanner(true);
  EXPECT_DOUBLE_EQ(CommunityBannerCell::getCellHeight(*closable), 130);
  auto row = loadRow<CommunityBannerCell>();
  row->setCellContent(closable, nullptr);
  EXPECT_DOUBLE_EQ(row->frame().size.height, 130);
  EXPECT_FALSE(row->viewDelete->isHidden());
  EXPECT_EQ(row->selectionStyle(), UITableViewCellSelectionStyle::None);
  // Without a picture address the row still reports its banner.
  std::vector<std::shared_ptr<BaseBanner>> posted;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      CommunityBannerCell::kSelectedNotification, nullptr,
      [&](const Notification& note) { posted.push_back(std::any_cast<std::shared_ptr<BaseBanner>>(note.object)); });
  auto fixed = boardBanner(false);
  row = loadRow<CommunityBannerCell>();
  row->setCellContent(fixed, nullptr);
  EXPECT_TRUE(row->viewDelete->isHidden());
  row->onClickContentButton(*row->viewDelete);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], fixed);
  NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(CommunityBannerRow, ClosingDeletesTheRowInStepWithTheCount) {
  auto banner = boardBanner(true);
  BannerCenter::setBannerConfigReaderForTesting(
      [banner] { return std::optional<BannerCenter::Banners>(BannerCenter::Banners{banner}); });
  ASSERT_EQ(BannerCenter::defaultBannerCenter()->getSingleBannerWithLocationId(3), banner);
  auto window = UIWindow::create();
  window->makeKeyAndVisible();
  auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
  window->addSubview(table);
  auto list = std::make_shared<BannerList>(banner, table);
  table->setDataSource(list);
  table->reloadData();
  table->layoutIfNeeded();
  ASSERT_EQ(table->numberOfRowsInSection(0), 3);
  auto row = list->bannerRow.lock();
  ASSERT_TRUE(row);
  ASSERT_TRUE(UIEventSimulator::tapView(row->viewDelete));
  EXPECT_FALSE(banner->isNeedShow);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  // Closed for the rest of the server day at its location.
  EXPECT_EQ(BannerCenter::defaultBannerCenter()->getSingleBannerWithLocationId(3), nullptr);
  BannerCenter::setBannerConfigReaderForTesting(nullptr);
  UIEventSimulator::resetForTesting();
  EXPECT_TRUE(testing::settleNetwork());
}

}  // namespace community_list_rows_test
}  // namespace
}  // namespace kelvo
