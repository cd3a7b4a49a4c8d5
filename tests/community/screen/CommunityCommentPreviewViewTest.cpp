// The quoted-floor card against the loopback server: what it fetches, what
// it shows for a floor, a picture-only floor and a deleted one, a fetch that
// ends after the card closed, and the stop when the card goes.
#include "community/view/CommunityCommentPreviewView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITextView.h"
#include "service/CommunityOverLoopback.h"
#include "support/Reply.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::floorRecord;
using testing::Reply;

// The endpoint that fetches one floor's detail for the card.
constexpr const char* kDetailPath = "/mobile/getCommentInfo.json";

Reply delayed(Reply reply, double seconds) {
  // The reply is taken by value, so the caller's reply is left as it was; the server answers after
  // the given seconds.
  reply.delaySeconds = seconds;
  return reply;
}

class QuotedFloorCard : public testing::CommunityOverLoopback {
 protected:
  // Builds floor N of article 9, with comment id 600+N and optional text and picture. With both
  // left empty, the card has to fetch the floor.
  static std::shared_ptr<CommunityComment> quoted(std::int64_t floor, std::optional<std::string> text,
                                                  std::optional<std::string> picture) {
    auto c = std::make_shared<CommunityComment>();
    c->setArticle(std::make_shared<CommunityArticle>());
    c->article()->setArticleID(9);
    c->setCommentID(600 + floor);
    c->setFloorNumber(floor);
    c->setContent(std::move(text));
    c->setImageURL(std::move(picture));
    return c;
  }
  // A 320 by 480 host; the shown card should fill its bounds.
  std::shared_ptr<UIView> host = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<CommunityCommentPreviewView> card = CommunityCommentPreviewView::createWithParts();
};

TEST_F(QuotedFloorCard, AHeldFloorShowsAtOnceWithTheSizesOfItsParts) {
  struct Row {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> picture;
    CGFloat textHeight;
    CGFloat pictureHeight;
  };
  // Eighty characters, long enough to reach the 70-point cap on the text height.
  std::string long_;
  for (int i = 0; i < 80; ++i) long_ += "字";
  const Row rows[] = {
      // One 13-point line is 15.6, rounded up to 16, + 18.
      {"text", "一行", std::nullopt, 34, 0},
      {"text and picture", "一行", "http://img/p.jpg", 34, 35},
      {"picture only", std::string(), "http://img/p.jpg", 0, 18},
      {"a long text stops at 70", long_, std::nullopt, 70, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The same card is reused for every row. A floor that already holds content is shown from what
    // it holds.
    card->loadContentFromNetIfNeed(quoted(12, row.text, row.picture));
    EXPECT_EQ(card->labelTitle->text(), "12楼的回复");
    EXPECT_DOUBLE_EQ(card->constraintTextViewHeight->constant(), row.textHeight);
    EXPECT_DOUBLE_EQ(card->constraintImageHeight->constant(), row.pictureHeight);
    // The picture area is hidden exactly when its height constraint is 0.
    EXPECT_EQ(card->viewImageContent->isHidden(), row.pictureHeight == 0);
  }
  // No row sends a request.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(QuotedFloorCard, AnEmptyFloorIsFetchedAndAFailureShowsTheDeletedText) {
  struct Row {
    const char* name;
    Reply reply;
    const char* text;
  };
  Value emptyFloor = floorRecord(607, 9, 7);
  emptyFloor["content"] = "";
  const Row rows[] = {
      {"found", Reply::json(envelope(0, {{"comment", floorRecord(607, 9, 7)}})), "第7楼"},
      {"server refuses", Reply::json(envelope(4)), "该楼层已被管理员删除了"},
      {"success code 1 is not enough", Reply::json(envelope(1, {{"comment", floorRecord(607, 9, 7)}})),
       "该楼层已被管理员删除了"},
      {"connection closed", Reply::closed(), "该楼层已被管理员删除了"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", kDetailPath, row.reply);
    // Records are cleared so that each row counts only its own request.
    server.clearRecords();
    card->loadContentFromNetIfNeed(quoted(7, std::nullopt, std::nullopt));
    // The spinner runs for as long as the fetch is in flight.
    EXPECT_TRUE(card->activityIndicator->isAnimating());
    ASSERT_TRUE(waitFor([&] { return !card->activityIndicator->isAnimating(); }));
    EXPECT_EQ(server.requestsTo(kDetailPath).size(), 1u);
    EXPECT_EQ(card->labelTitle->text(), "7楼的回复");
    EXPECT_EQ(card->textViewContent->text(), row.text);
  }
}

TEST_F(QuotedFloorCard, AFetchEndingAfterTheCardClosedFillsItWithoutShowingIt) {
  // The 0.3 s delay lets the reply arrive after the card is shown and dismissed.
  server.route("GET", kDetailPath, delayed(Reply::json(envelope(0, {{"comment", floorRecord(607, 9, 7)}})), 0.3));
  card->loadContentFromNetIfNeed(quoted(7, std::nullopt, std::nullopt));
  card->showInView(host);
  // Waiting kShowSeconds lets the show animation finish before the frame is checked.
  RunLoop::main().advance(CommunityCommentPreviewView::kShowSeconds);
  EXPECT_EQ(card->superview(), host);
  EXPECT_EQ(card->frame(), host->bounds());
  card->dismiss();
  // The late reply still fills the text, while the card stays detached and has left no constraints
  // on the host.
  ASSERT_TRUE(waitFor([&] { return card->textViewContent->text() == "第7楼"; }));
  EXPECT_EQ(card->superview(), nullptr);
  EXPECT_TRUE(host->constraints().empty());
  EXPECT_TRUE(testing::settleNetwork());
}

// The thread screen keeps one card: a person who read one long quote to its
// end and then opens another sees the other's opening lines.
TEST_F(QuotedFloorCard, ASecondLongQuoteOpensAtItsFirstLines) {
  // Both quotes are long enough to reach the card's maximum text height.
  std::string first, second;
  for (int i = 0; i < 80; ++i) {
    first += "甲";
    second += "乙";
  }
  // One text view serves both quotes, so its scroll position carries over unless the card resets
  // it.
  const auto text = card->textViewContent;
  card->loadContentFromNetIfNeed(quoted(3, first, std::nullopt));
  card->showInView(host);
  RunLoop::main().advance(CommunityCommentPreviewView::kShowSeconds);
  ASSERT_DOUBLE_EQ(text->bounds().size.height, CommunityCommentPreviewView::kMaxTextHeight);
  // The offset at which the last line of the first quote is shown.
  const CGFloat end = text->contentSize().height - text->bounds().size.height;
  ASSERT_GT(end, 0) << "the quote is longer than the card shows";
  text->setContentOffset(CGPointMake(0, end));
  card->dismiss();

  card->loadContentFromNetIfNeed(quoted(5, second, std::nullopt));
  card->showInView(host);
  RunLoop::main().advance(CommunityCommentPreviewView::kShowSeconds);
  EXPECT_EQ(text->text(), second);
  // The second quote starts at the top.
  EXPECT_EQ(text->contentOffset().y, 0);
}

TEST_F(QuotedFloorCard, ACardThatGoesStopsItsFetch) {
  server.route("GET", kDetailPath, delayed(Reply::json(envelope(0, {{"comment", floorRecord(607, 9, 7)}})), 0.5));
  auto comment = quoted(7, std::nullopt, std::nullopt);
  card->loadContentFromNetIfNeed(comment);
  // The card is destroyed while its reply is still 0.5 s away. The network must then settle and
  // the floor must stay empty.
  card.reset();
  EXPECT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(comment->content()) << "nobody filled the floor for a card that is gone";
}

}  // namespace
}  // namespace kelvo
