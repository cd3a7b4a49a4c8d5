// The discussion's guide panel (from the bundle's list) and the report menu
// of an entry, by taps on their controls and menus.
#include "discussion/screen/DiscussLeadView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "discussion/screen/DiscussMoreMenuHandler.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "DiscussionTestSupport.h"

namespace kelvo {
namespace {

using testing::Reply;

// Checks two helpers of the discussion screen through small recording delegates. DiscussLeadView
// builds the guide panel, and every item title must have each "$" turned into a line break. A
// tapped button must hand its item's text and slot index to a Picks recorder.
// DiscussMoreMenuHandler must open its action sheet only for an entry whose inquirer is another
// user, and keep itself alive while that sheet is open. Cancelling from the reasons must reach a
// MenuEnds recorder as one finish and no report, with no request made to the loopback server.
class Picks : public DiscussLeadViewDelegate {
 public:
  void discussLeadViewDidSelectedText(DiscussLeadView&, const std::string& text, std::int64_t index) override {
    picked.emplace_back(text, index);
  }
  // Each tap appends one (text, index) pair in call order, so the test can check both how many
  // calls came and what each carried.
  std::vector<std::pair<std::string, std::int64_t>> picked;
};

class MenuEnds : public DiscussMoreMenuHandlerDelegate {
 public:
  void discussMoreMenuHandlerDidFinish(DiscussMoreMenuHandler&) override { ++finished; }
  void discussMoreMenuHandlerReportedDiscuss(DiscussMoreMenuHandler&, const std::shared_ptr<Discuss>&) override {
    ++reported;
  }
  // These are counters rather than flags, so a repeated finish or report callback would show up as
  // a count above one.
  int finished = 0;
  int reported = 0;
};

class DiscussCompanions : public testing::DiscussionOverLoopback {};

TEST_F(DiscussCompanions, GuidePanelShowsEachSectionsItemsWithLineBreaksAndHandsOutTheirTexts) {
  auto picks = std::make_shared<Picks>();
  // Both panels share one recorder; the flag only has to yield a different title string, which is
  // compared below.
  auto normal = DiscussLeadView::discussLeadViewIsNormal(true, picks);
  auto vip = DiscussLeadView::discussLeadViewIsNormal(false, picks);
  ASSERT_TRUE(normal && vip);
  ASSERT_EQ(normal->itemTitles().size(), DiscussLeadView::kSlots);
  EXPECT_NE(normal->viewTitleString(), vip->viewTitleString());
  for (std::size_t i = 0; i < DiscussLeadView::kSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(normal->itemTitles()[i].find('$'), std::string::npos);
    EXPECT_NE(normal->itemTitles()[i].find('\n'), std::string::npos) << "each \"$\" is a line break";
    EXPECT_EQ(normal->labelArrays[i]->text(), normal->itemTitles()[i]);
  }
  // Slot 3 is tapped rather than slot 0, so an index left at its default would not pass for the
  // button's position.
  normal->buttonArrays[3]->sendActionsForControlEvents(UIControlEventTouchUpInside);
  ASSERT_EQ(picks->picked.size(), 1u);
  EXPECT_EQ(picks->picked[0].first, normal->itemTexts()[3]);
  EXPECT_EQ(picks->picked[0].second, 3);
}

TEST_F(DiscussCompanions, ReportMenuIsForOthersEntriesAndItsCancelSendsNothing) {
  auto mine = std::make_shared<Discuss>();
  mine->inquirer = me;
  auto own = DiscussMoreMenuHandler::handlerWithDiscuss(mine, window);
  own->show();
  RunLoop::main().advance(1);
  EXPECT_TRUE(UIScreenProbe::findViews<KXActionSheet>().empty()) << "no menu on one's own entry";

  auto theirs = std::make_shared<Discuss>();
  theirs->inquirer = other;
  theirs->inquiryId = 12;
  theirs->answer = answer;
  auto ends = std::make_shared<MenuEnds>();
  // The weak pointer lets the test see the handler stay alive after the block drops the last local
  // strong reference, and go once the menu is cancelled.
  std::weak_ptr<DiscussMoreMenuHandler> weak;
  {
    auto handler = DiscussMoreMenuHandler::handlerWithDiscuss(theirs, window);
    weak = handler;
    handler->setDelegate(ends);
    handler->show();
  }
  // The sheet is presented on a later run-loop turn, so the loop is advanced before looking for
  // the menu text.
  RunLoop::main().advance(1);
  ASSERT_FALSE(weak.expired()) << "it keeps itself while its menu is open";
  ASSERT_TRUE(UIEventSimulator::tapView(UIScreenProbe::findViewWithText("举报")));
  RunLoop::main().advance(1);
  ASSERT_NE(UIScreenProbe::findViewWithText("举报答案"), nullptr) << "the reasons follow";
  ASSERT_NE(UIScreenProbe::findViewWithText("人身攻击"), nullptr);
  ASSERT_TRUE(UIEventSimulator::tapView(UIScreenProbe::findViewWithText("取消")));
  RunLoop::main().advance(1);
  EXPECT_EQ(ends->finished, 1);
  EXPECT_EQ(ends->reported, 0);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(server.requests().empty()) << "nothing was reported";
}

}  // namespace
}  // namespace kelvo
