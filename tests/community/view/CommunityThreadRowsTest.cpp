// The thread's rows: heights by the class operations on the text-metrics
// model, the quotation's text and floor button, backgrounds, the grade
// mark, the long press and the load-earlier row's looks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/view/CommunityArticleDetailCell.h"
#include "community/view/CommunityCommentCell.h"
#include "community/view/CommunityCommentLoadLeadingCell.h"
#include "community/view/CommunityViewsRegistration.h"
#include "kit/control/KXLabel.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace community_thread_rows_test {

// One line of 15-point text, as the text-metrics model gives it.
constexpr CGFloat kLine = 18;

template <typename Cell>
std::shared_ptr<Cell> loadCell() {
  registerCommunityViews();
  auto objects = loadNibNamed(Cell::kName, nullptr);
  return std::dynamic_pointer_cast<Cell>(objects.at(0));
}

std::shared_ptr<CommunityArticle> article(std::optional<std::string> text, std::optional<std::string> picture) {
  auto a = std::make_shared<CommunityArticle>();
  a->setContent(std::move(text));
  a->setImageURL(std::move(picture));
  return a;
}

std::shared_ptr<CommunityComment> comment(std::optional<std::string> text, std::optional<std::string> picture,
                                          std::int64_t quotedFloor = -1) {
  auto c = std::make_shared<CommunityComment>();
  c->setContent(std::move(text));
  c->setImageURL(std::move(picture));
  c->setFloorNumber(4);
  if (quotedFloor > 0) {
    c->setRepliedFloorNumber(quotedFloor);
    c->setRepliedCommentID(9000 + quotedFloor);
  }
  return c;
}

TEST(CommunityThreadRows, HeightsFollowTextAndPicture) {
  std::string thirtyWide;
  for (int i = 0; i < 30; ++i) thirtyWide += "字";
  struct Row {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> picture;
    CGFloat height;
  };
  const Row articles[] = {
      {"neither text nor picture", std::nullopt, std::nullopt, 73},
      {"an empty text counts as none", std::string(), std::string(), 73},
      {"picture only", std::nullopt, "http://img/p.jpg", 147},
      {"one line", "你好", std::nullopt, 73 + kLine + 8},
      // 30 wide characters are 450 points: two lines in 290.
      {"two lines and a picture", thirtyWide, "http://img/p.jpg", 73 + 2 * kLine + 8 + 74},
  };
  for (const Row& row : articles) {
    SCOPED_TRACE(row.name);
    EXPECT_DOUBLE_EQ(CommunityArticleDetailCell::cellHeightWithArticle(*article(row.text, row.picture)), row.height);
  }

  std::string seventeen, eighteen;
  for (int i = 0; i < 17; ++i) seventeen += "字";
  eighteen = seventeen + "字";
  struct CommentRow {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> picture;
    std::int64_t quoted;
    CGFloat height;
  };
  const CommentRow comments[] = {
      {"empty", std::nullopt, std::nullopt, -1, 55},
      {"empty text and a picture", std::string(), "http://img/p.jpg", -1, 127},
      // 255 points hold 17 wide characters, not 18: character wrap.
      {"seventeen fit one line", seventeen, std::nullopt, -1, 55 + kLine + 8},
      {"eighteen wrap", eighteen, std::nullopt, -1, 55 + 2 * kLine + 8},
      {"a quote with one character", "好", std::nullopt, 3, 55 + kLine + 8},
      {"a quote without text still shows its prefix", std::nullopt, std::nullopt, 3, 55 + kLine + 8},
      // "回复3楼：" and seventeen characters no longer fit one line.
      {"the quote's prefix counts in the height", seventeen, "http://img/p.jpg", 3, 55 + 2 * kLine + 8 + 72},
  };
  for (const CommentRow& row : comments) {
    SCOPED_TRACE(row.name);
    EXPECT_DOUBLE_EQ(CommunityCommentCell::cellHeightWithComment(*comment(row.text, row.picture, row.quoted)),
                     row.height);
  }
}

TEST(CommunityThreadRows, AQuoteShowsSpacesForTheFloorWithTheButtonOverThem) {
  struct Row {
    std::int64_t floor;
    const char* text;
    const char* shown;
    const char* button;
  };
  const Row rows[] = {
      {3, "好", "回复      ：好", "  3楼  "},
      {12, "", "回复        ：", "  12楼  "},
      {105, "嗯", "回复          ：嗯", "  105楼  "},
  };
  auto cell = loadCell<CommunityCommentCell>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.floor);
    cell->loadContentWithComment(comment(std::string(row.text), std::nullopt, row.floor), 0);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->labelContent->text(), row.shown);
    EXPECT_FALSE(cell->buttonFloor->isHidden());
    EXPECT_EQ(cell->buttonFloor->titleForState(UIControlStateNormal), std::optional<std::string>(row.button));
    // The button's middle is the middle of the spaces after "回复" (30
    // points), at the text's top.
    const CGFloat spaces = TextMetrics::widthOfString(std::string(row.shown).substr(6, std::string(row.shown).find("：") - 6),
                                                      UIFont::systemFontOfSize(15));
    const CGRect button = cell->buttonFloor->frame();
    EXPECT_DOUBLE_EQ(button.origin.x + button.size.width / 2 - cell->labelContent->frame().origin.x, 30 + spaces / 2);
    EXPECT_DOUBLE_EQ(button.origin.y, cell->labelContent->frame().origin.y);
  }
  // A plain floor after a quote: no button, and its text alone.
  cell->loadContentWithComment(comment(std::string("普通"), std::nullopt), 0);
  EXPECT_TRUE(cell->buttonFloor->isHidden());
  EXPECT_EQ(cell->labelContent->text(), "普通");
}

TEST(CommunityThreadRows, PictureAreaAndBackgroundFollowTheRow) {
  auto cell = loadCell<CommunityCommentCell>();
  struct Row {
    const char* name;
    std::optional<std::string> text;
    int index;
    CGFloat area;
    const char* background;
  };
  const Row rows[] = {
      {"picture only, first row", std::string(), 1, 64, "image_community_comment_background_first"},
      {"text and picture, last row", std::string("有图"), 2, 72, "image_community_comment_background_last"},
      {"middle row", std::string("有图"), 0, 72, "image_community_comment_background_normal"},
      {"any other index is a middle row", std::string("有图"), 7, 72, "image_community_comment_background_normal"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cell->loadContentWithComment(comment(row.text, std::string("http://img/p.jpg")), row.index);
    EXPECT_DOUBLE_EQ(cell->constraintImageHeight->constant(), row.area);
    EXPECT_EQ(cell->backgroundName(), row.background);
  }
  cell->loadContentWithComment(comment(std::string(), std::nullopt), 1);
  EXPECT_EQ(cell->labelContent->text(), "");
  EXPECT_DOUBLE_EQ(cell->constraintImageHeight->constant(), 0);
  // The pictures' loads end before the test does.
  EXPECT_TRUE(testing::settleNetwork());
}

TEST(CommunityThreadRows, TheGradeMarkShowsOnlyForAGradeWithAPositiveId) {
  auto cell = loadCell<CommunityArticleDetailCell>();
  struct Row {
    std::int64_t gradeID;
    std::optional<std::string> grade;
    bool shown;
  };
  const Row rows[] = {{3, "初二", true}, {0, "初二", false}, {5, std::nullopt, false}, {-1, std::nullopt, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gradeID);
    auto a = article(std::string("帖子"), std::nullopt);
    a->setGradeID(row.gradeID);
    a->setGrade(row.grade);
    cell->loadContentWithArticle(a);
    EXPECT_EQ(!cell->labelGrade->isHidden(), row.shown);
    if (row.shown) {
      EXPECT_EQ(cell->labelGrade->text(), *row.grade);
    }
  }
}

class CountingDelegate : public CommunityCommentCellDelegate {
 public:
  void communityCommentCellDidTapImage(CommunityCommentCell&, const std::shared_ptr<UIImage>&,
                                       const std::string& url) override {
    urls.push_back(url);
  }
  void communityCommentCellDidTapUser(CommunityCommentCell&, const std::shared_ptr<User>&) override { ++users; }
  void communityCommentCellDidTapRepliedComment(CommunityCommentCell&, std::int64_t id) override {
    quoted.push_back(id);
  }
  void communityCommentCellDidLongPressComment(CommunityCommentCell&,
                                               const std::shared_ptr<CommunityComment>& c) override {
    pressed.push_back(c);
  }
  std::vector<std::string> urls;
  int users = 0;
  std::vector<std::int64_t> quoted;
  std::vector<std::shared_ptr<CommunityComment>> pressed;
};

TEST(CommunityThreadRows, TapsAndALongPressReachTheDelegateOnce) {
  auto window = UIWindow::create();
  window->makeKeyAndVisible();
  auto cell = loadCell<CommunityCommentCell>();
  cell->setFrame(CGRectMake(0, 0, 320, 200));
  window->addSubview(cell);
  auto delegate = std::make_shared<CountingDelegate>();
  cell->setDelegate(delegate);
  auto c = comment(std::string("看图"), std::string("http://img/p.jpg"), 12);
  cell->loadContentWithComment(c, 0);
  cell->layoutIfNeeded();

  ASSERT_TRUE(UIEventSimulator::tapView(cell->buttonFloor));
  EXPECT_EQ(delegate->quoted, (std::vector<std::int64_t>{9012}));
  ASSERT_TRUE(UIEventSimulator::tapView(cell->imageViewContent));
  EXPECT_EQ(delegate->urls, (std::vector<std::string>{"http://img/p.jpg"}));
  // A long press held well past its start reports once.
  UIEventSimulator::longPress(window, CGPointMake(300, 30), 2.0);
  ASSERT_EQ(delegate->pressed.size(), 1u);
  EXPECT_EQ(delegate->pressed[0], c);
  UIEventSimulator::resetForTesting();
  EXPECT_TRUE(testing::settleNetwork());
}

TEST(CommunityThreadRows, TheLoadEarlierRowShowsItsLoadingLook) {
  auto cell = loadCell<CommunityCommentLoadLeadingCell>();
  cell->start();
  EXPECT_EQ(cell->button->titleForState(UIControlStateNormal), std::optional<std::string>("加载中"));
  EXPECT_FALSE(cell->button->isEnabled());
  EXPECT_TRUE(cell->activityIndicator->isAnimating());
  cell->finish();
  EXPECT_EQ(cell->button->titleForState(UIControlStateNormal), std::optional<std::string>("加载之前的评论"));
  EXPECT_TRUE(cell->button->isEnabled());
  EXPECT_FALSE(cell->activityIndicator->isAnimating());
}

}  // namespace community_thread_rows_test
}  // namespace
}  // namespace kelvo
