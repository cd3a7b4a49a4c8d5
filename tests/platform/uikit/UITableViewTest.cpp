#include "platform/uikit/UITableView.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

std::string pathText(const NSIndexPath& p) { return std::to_string(p.section) + "." + std::to_string(p.row); }

// Counts the times the table prepares it for reuse.
class CountingCell : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  void prepareForReuse() override {
    UITableViewCell::prepareForReuse();
    if (prepared) ++*prepared;
  }
  int* prepared = nullptr;
};

// Rows named by strings, one vector per section; records what the table
// asks and tells.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  static std::vector<std::string> named(const std::string& prefix, int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back(prefix + std::to_string(i));
    return rows;
  }

  std::int64_t numberOfSectionsInTableView(UITableView&) override { return static_cast<std::int64_t>(data.size()); }
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t section) override {
    return static_cast<std::int64_t>(data.at(static_cast<std::size_t>(section)).size());
  }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    requested.push_back(p);
    if (returnNoCell) return nullptr;
    auto cell = table.dequeueReusableCellWithIdentifier("Row");
    if (!cell) {
      auto counting = UIView::make<CountingCell>(CGRectMake(0, 0, 320, 44), UITableViewCellStyle::Default,
                                                 std::string("Row"));
      counting->prepared = &prepared;
      cell = counting;
      ++made;
    }
    cell->textLabel()->setText(data[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)]);
    return cell;
  }
  std::string tableViewTitleForHeaderInSection(UITableView&, std::int64_t section) override {
    auto it = headerTitles.find(section);
    return it == headerTitles.end() ? std::string() : it->second;
  }
  bool tableViewCanEditRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    return data[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)] != locked;
  }
  void tableViewCommitEditingStyle(UITableView& table, UITableViewCellEditingStyle style,
                                   const NSIndexPath& p) override {
    calls.push_back("commit " + pathText(p));
    if (style != UITableViewCellEditingStyle::Delete) return;
    auto& rows = data[static_cast<std::size_t>(p.section)];
    rows.erase(rows.begin() + p.row);
    table.deleteRowsAtIndexPaths({p}, UITableViewRowAnimation::Automatic);
  }

  CGFloat tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    auto it = rowHeights.find(p);
    return it == rowHeights.end() ? UITableViewAutomaticDimension : it->second;
  }
  CGFloat tableViewHeightForHeaderInSection(UITableView&, std::int64_t section) override {
    auto it = headerHeights.find(section);
    return it == headerHeights.end() ? UITableViewAutomaticDimension : it->second;
  }
  CGFloat tableViewHeightForFooterInSection(UITableView&, std::int64_t section) override {
    auto it = footerHeights.find(section);
    return it == footerHeights.end() ? UITableViewAutomaticDimension : it->second;
  }
  std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, std::int64_t section) override {
    auto it = headerViews.find(section);
    return it == headerViews.end() ? nullptr : it->second;
  }
  std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    calls.push_back("willSelect " + pathText(p));
    if (refuseSelection) return std::nullopt;
    return p;
  }
  void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    calls.push_back("didSelect " + pathText(p));
  }
  void tableViewDidDeselectRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    calls.push_back("didDeselect " + pathText(p));
  }

  std::vector<std::vector<std::string>> data{named("r", 100)};
  std::map<std::int64_t, std::string> headerTitles;
  std::map<NSIndexPath, CGFloat> rowHeights;
  std::map<std::int64_t, CGFloat> headerHeights;
  std::map<std::int64_t, CGFloat> footerHeights;
  std::map<std::int64_t, std::shared_ptr<UIView>> headerViews;
  std::vector<NSIndexPath> requested;
  std::vector<std::string> calls;
  int made = 0;
  int prepared = 0;
  std::string locked;
  bool refuseSelection = false;
  bool returnNoCell = false;
};

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    root_->addSubview(table_);
    table_->setDataSource(rows_);
    table_->setDelegate(rows_);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  std::vector<std::string> visibleTexts() {
    std::vector<std::string> texts;
    for (const auto& cell : table_->visibleCells()) texts.push_back(cell->textLabel()->text());
    return texts;
  }

  static std::vector<NSIndexPath> rowsOfSection0(std::int64_t from, std::int64_t to) {
    std::vector<NSIndexPath> paths;
    for (auto r = from; r <= to; ++r) paths.push_back({0, r});
    return paths;
  }

  std::shared_ptr<UIView> root_ = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UITableView> table_ = UITableView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
};

TEST_F(TableTest, CellsAreMadeOnlyForVisibleRowsAndReusedAfterScrolling) {
  table_->layoutIfNeeded();
  // 480 points of 44-point rows: rows 0 to 10, the last one in part.
  EXPECT_EQ(rows_->requested, rowsOfSection0(0, 10));
  EXPECT_EQ(rows_->made, 11);
  EXPECT_EQ(table_->contentSize(), (CGSize{320, 4400}));
  auto firstCell = table_->cellForRowAtIndexPath({0, 0});
  ASSERT_NE(firstCell, nullptr);
  EXPECT_EQ(firstCell->superview(), table_);
  EXPECT_EQ(table_->cellForRowAtIndexPath({0, 10})->frame(), CGRectMake(0, 440, 320, 44));

  rows_->requested.clear();
  table_->setContentOffset({0, 440});
  table_->layoutIfNeeded();
  // Rows 10 to 20 are in view now; only the new ones were asked for, and
  // their cells came from the pool.
  EXPECT_EQ(rows_->requested, rowsOfSection0(11, 20));
  EXPECT_EQ(rows_->made, 11);
  EXPECT_EQ(rows_->prepared, 10);
  EXPECT_EQ(table_->indexPathsForVisibleRows(), rowsOfSection0(10, 20));
  EXPECT_EQ(table_->cellForRowAtIndexPath({0, 0}), nullptr);
  EXPECT_EQ(firstCell->superview(), table_);
  EXPECT_NE(table_->indexPathForCell(firstCell), std::nullopt);
  EXPECT_EQ(visibleTexts().front(), "r10");
  EXPECT_EQ(visibleTexts().back(), "r20");
}

TEST_F(TableTest, ADragScrollsTheTableAndBringsInNewRows) {
  table_->layoutIfNeeded();
  table_->simulateDrag({160, 400}, {160, 180}, 0);
  EXPECT_EQ(table_->contentOffset(), (CGPoint{0, 220}));
  EXPECT_EQ(table_->indexPathsForVisibleRows(), rowsOfSection0(5, 15));
  // The drag took the touch: no row was selected.
  EXPECT_TRUE(rows_->calls.empty());
  for (const auto& cell : table_->visibleCells()) EXPECT_FALSE(cell->isHighlighted());
}

TEST_F(TableTest, AShortListFollowsAPullDownAndSelectsNothing) {
  rows_->data = {Rows::named("r", 3)};
  table_->layoutIfNeeded();
  ASSERT_LT(table_->contentSize().height, table_->bounds().size.height);
  // A finger from the first row 160 points down, held there.
  auto touch = UIEventSimulator::touchDown(root_, {160, 20});
  for (int step = 1; step <= 10; ++step) {
    UIEventSimulator::wait(0.05);
    UIEventSimulator::touchMove({{touch, {160, 20 + 16.0 * step}}});
  }
  EXPECT_LT(table_->contentOffset().y, -40) << "the list came down with the finger";
  UIEventSimulator::touchUp({touch});
  EXPECT_TRUE(rows_->calls.empty()) << "the pull selected " << rows_->calls.front();
  UIEventSimulator::wait(1);
  EXPECT_EQ(table_->contentOffset(), CGPointZero) << "and went back once let go";
}

TEST_F(TableTest, ReloadDataAsksAgainWithTheSameCellsAndClearsTheSelection) {
  table_->layoutIfNeeded();
  table_->selectRowAtIndexPath(NSIndexPath{0, 3}, false, UITableViewScrollPosition::None);
  EXPECT_TRUE(table_->cellForRowAtIndexPath({0, 3})->isSelected());
  rows_->data[0][0] = "changed";
  rows_->requested.clear();

  table_->reloadData();
  EXPECT_EQ(table_->visibleCells().size(), 11u);
  EXPECT_EQ(rows_->requested, rowsOfSection0(0, 10));
  EXPECT_EQ(rows_->made, 11);
  EXPECT_EQ(visibleTexts().front(), "changed");
  EXPECT_EQ(table_->indexPathForSelectedRow(), std::nullopt);
  EXPECT_FALSE(table_->cellForRowAtIndexPath({0, 3})->isSelected());
}

TEST_F(TableTest, DequeueingFollowsTheRegistration) {
  class BigCell : public UITableViewCell {
   public:
    using UITableViewCell::UITableViewCell;
  };
  UINib::registerBuilder("OneCell", [](const std::shared_ptr<KVCObject>&) {
    return NibObjects{UITableViewCell::create(UITableViewCellStyle::Subtitle, "")};
  });
  UINib::registerBuilder("TwoViews", [](const std::shared_ptr<KVCObject>&) {
    return NibObjects{UIView::create(), UIView::create()};
  });
  UINib::registerBuilder("OtherIdentifier", [](const std::shared_ptr<KVCObject>&) {
    return NibObjects{UITableViewCell::create(UITableViewCellStyle::Default, "Other")};
  });

  struct Case {
    const char* name;
    std::function<void(UITableView&)> registration;
    const char* raises;  // null: no exception from the index-path variant
  };
  const Case cases[] = {
      {"nothing registered", [](UITableView&) {}, kInternalInconsistencyException},
      {"a class", [](UITableView& t) { t.registerClass<BigCell>("Id"); }, nullptr},
      {"an interface file with one cell", [](UITableView& t) { t.registerNib("OneCell", "Id"); }, nullptr},
      {"an interface file of two views", [](UITableView& t) { t.registerNib("TwoViews", "Id"); },
       kInternalInconsistencyException},
      {"a cell with another identifier", [](UITableView& t) { t.registerNib("OtherIdentifier", "Id"); },
       kInternalInconsistencyException},
      {"an interface file nobody registered", [](UITableView& t) { t.registerNib("Missing", "Id"); },
       kInternalInconsistencyException},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
    c.registration(*table);
    if (c.raises) {
      try {
        table->dequeueReusableCellWithIdentifier("Id", NSIndexPath{0, 0});
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.name(), c.raises);
      }
      continue;
    }
    auto cell = table->dequeueReusableCellWithIdentifier("Id");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "Id");
  }
  // Without a registration the plain variant answers null.
  EXPECT_EQ(table_->dequeueReusableCellWithIdentifier("Nothing"), nullptr);
  auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
  table->registerClass<BigCell>("Big");
  EXPECT_NE(std::dynamic_pointer_cast<BigCell>(table->dequeueReusableCellWithIdentifier("Big")), nullptr);
}

TEST_F(TableTest, TheSelectionStaysWithTheRowNotWithItsCell) {
  table_->layoutIfNeeded();
  auto cell = table_->cellForRowAtIndexPath({0, 1});
  table_->selectRowAtIndexPath(NSIndexPath{0, 1}, false, UITableViewScrollPosition::None);
  ASSERT_TRUE(cell->isSelected());

  table_->setContentOffset({0, 1000});
  // The cell went to the pool and came back for a row below, unselected.
  auto now = table_->indexPathForCell(cell);
  ASSERT_NE(now, std::nullopt);
  EXPECT_GE(now->row, 22);
  EXPECT_FALSE(cell->isSelected());

  table_->setContentOffset({0, 0});
  EXPECT_TRUE(table_->cellForRowAtIndexPath({0, 1})->isSelected());
  EXPECT_EQ(table_->indexPathForSelectedRow(), (NSIndexPath{0, 1}));
}

TEST_F(TableTest, UpdatesWithTheWrongCountsRaiseAndLeaveTheTableAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Rows&)> changeData;
    std::function<void(UITableView&)> update;
    const char* reason;
  };
  const Case cases[] = {
      {"a deleted row still in the data", [](Rows&) {},
       [](UITableView& t) { t.deleteRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimation::Automatic); },
       "Invalid update: invalid number of rows in section 0.  The number of rows contained in an existing section "
       "after the update (5) must be equal to the number of rows contained in that section before the update (5), "
       "plus or minus the number of rows inserted or deleted from that section (0 inserted, 1 deleted)"},
      {"two rows gone, one deleted", [](Rows& r) { r.data[0].resize(3); },
       [](UITableView& t) {
         t.beginUpdates();
         t.deleteRowsAtIndexPaths({{0, 4}}, UITableViewRowAnimation::Fade);
         t.endUpdates();
       },
       "(3) must be equal to the number of rows contained in that section before the update (5), plus or minus the "
       "number of rows inserted or deleted from that section (0 inserted, 1 deleted)"},
      {"a row deleted that was never there", [](Rows& r) { r.data[0].resize(4); },
       [](UITableView& t) { t.deleteRowsAtIndexPaths({{0, 9}}, UITableViewRowAnimation::Fade); },
       "attempt to delete row 9 from section 0 which only contains 5 rows before the update"},
      {"a row inserted past the end", [](Rows& r) { r.data[0].push_back("new"); },
       [](UITableView& t) { t.insertRowsAtIndexPaths({{0, 7}}, UITableViewRowAnimation::Fade); },
       "attempt to insert row 7 into section 0, but there are only 6 rows in section 0 after the update"},
      {"a section inserted that the data lacks", [](Rows&) {},
       [](UITableView& t) { t.insertSections({1}, UITableViewRowAnimation::Fade); },
       "attempt to insert section 1 but there are only 1 sections after the update"},
      {"a section added without telling", [](Rows& r) { r.data.push_back({"x"}); },
       [](UITableView& t) { t.insertRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Fade); },
       "Invalid update: invalid number of sections.  The number of sections contained in the table view after the "
       "update (2) must be equal to the number of sections contained in the table view before the update (1), plus "
       "or minus the number of sections inserted or deleted (0 inserted, 0 deleted)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = std::make_shared<Rows>();
    rows->data = {Rows::named("r", 5)};
    auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
    table->setDataSource(rows);
    table->layoutIfNeeded();
    c.changeData(*rows);
    try {
      c.update(*table);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), kInternalInconsistencyException);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(table->visibleCells().size(), 5u);
  }
}

TEST_F(TableTest, DeletesAndInsertsMoveTheVisibleCellsToTheirNewRows) {
  rows_->data = {Rows::named("r", 20)};
  table_->layoutIfNeeded();
  auto cellOfR1 = table_->cellForRowAtIndexPath({0, 1});
  auto cellOfR0 = table_->cellForRowAtIndexPath({0, 0});
  rows_->requested.clear();

  rows_->data[0].erase(rows_->data[0].begin());
  table_->deleteRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Automatic);
  EXPECT_EQ(table_->cellForRowAtIndexPath({0, 0}), cellOfR1);
  // Only the row that came into view at the bottom was asked for; it got
  // the deleted row's cell.
  EXPECT_EQ(rows_->requested, (std::vector<NSIndexPath>{{0, 10}}));
  EXPECT_EQ(table_->cellForRowAtIndexPath({0, 10}), cellOfR0);
  EXPECT_EQ(visibleTexts(), std::vector<std::string>(rows_->data[0].begin(), rows_->data[0].begin() + 11));

  auto cellOfR2 = table_->cellForRowAtIndexPath({0, 1});
  rows_->requested.clear();
  table_->beginUpdates();
  rows_->data[0].erase(rows_->data[0].begin());
  rows_->data[0].insert(rows_->data[0].begin() + 1, {"new a", "new b"});
  table_->insertRowsAtIndexPaths({{0, 1}, {0, 2}}, UITableViewRowAnimation::Automatic);
  table_->deleteRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Automatic);
  table_->endUpdates();
  // Deletions name the rows as they were before, insertions as they are
  // after.
  EXPECT_EQ(rows_->requested, (std::vector<NSIndexPath>{{0, 1}, {0, 2}}));
  EXPECT_EQ(table_->cellForRowAtIndexPath({0, 0}), cellOfR2);
  EXPECT_EQ(visibleTexts(), std::vector<std::string>(rows_->data[0].begin(), rows_->data[0].begin() + 11));
  EXPECT_EQ(table_->numberOfRowsInSection(0), 20);
}

TEST_F(TableTest, SectionUpdatesAndReloadedRows) {
  rows_->data = {{"a0", "a1"}, {"b0"}};
  table_->layoutIfNeeded();
  auto cellOfB0 = table_->cellForRowAtIndexPath({1, 0});

  rows_->data.insert(rows_->data.begin(), {"new0", "new1"});
  table_->insertSections({0}, UITableViewRowAnimation::Automatic);
  EXPECT_EQ(table_->numberOfSections(), 3);
  EXPECT_EQ(table_->cellForRowAtIndexPath({2, 0}), cellOfB0);
  EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"new0", "new1", "a0", "a1", "b0"}));

  rows_->data[2][0] = "b0 again";
  rows_->requested.clear();
  table_->reloadRowsAtIndexPaths({{2, 0}}, UITableViewRowAnimation::Automatic);
  EXPECT_EQ(rows_->requested, (std::vector<NSIndexPath>{{2, 0}}));
  EXPECT_EQ(visibleTexts().back(), "b0 again");

  rows_->data.erase(rows_->data.begin() + 1);
  table_->deleteSections({1}, UITableViewRowAnimation::Automatic);
  EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"new0", "new1", "b0 again"}));
}

TEST_F(TableTest, TappingARowSelectsItThroughTheEventSystem) {
  table_->layoutIfNeeded();
  EXPECT_TRUE(table_->simulateTapRowAtIndexPath({0, 2}));
  EXPECT_EQ(rows_->calls, (std::vector<std::string>{"willSelect 0.2", "didSelect 0.2"}));
  EXPECT_EQ(table_->indexPathForSelectedRow(), (NSIndexPath{0, 2}));
  EXPECT_TRUE(table_->cellForRowAtIndexPath({0, 2})->isSelected());
  EXPECT_FALSE(table_->cellForRowAtIndexPath({0, 2})->isHighlighted());

  // A tap at a point of the screen: 200 points down is in row 4.
  rows_->calls.clear();
  UIEventSimulator::tapAtPoint(root_, {100, 200});
  EXPECT_EQ(rows_->calls, (std::vector<std::string>{"willSelect 0.4", "didDeselect 0.2", "didSelect 0.4"}));
  EXPECT_FALSE(table_->cellForRowAtIndexPath({0, 2})->isSelected());
  EXPECT_TRUE(table_->cellForRowAtIndexPath({0, 4})->isSelected());

  table_->deselectRowAtIndexPath({0, 4}, true);
  EXPECT_EQ(table_->indexPathForSelectedRow(), std::nullopt);
  EXPECT_FALSE(table_->cellForRowAtIndexPath({0, 4})->isSelected());
  // A row out of view cannot be tapped.
  EXPECT_FALSE(table_->simulateTapRowAtIndexPath({0, 50}));
}

TEST_F(TableTest, TapsSelectNothingWhenSelectionIsNotAllowed) {
  struct Case {
    const char* name;
    std::function<void(UITableView&, Rows&)> setUp;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"selection off", [](UITableView& t, Rows&) { t.setAllowsSelection(false); }, {}},
      {"editing", [](UITableView& t, Rows&) { t.setEditing(true); }, {}},
      {"the delegate refuses", [](UITableView&, Rows& r) { r.refuseSelection = true; }, {"willSelect 0.1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = std::make_shared<Rows>();
    auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
    root_->addSubview(table);
    table->setDataSource(rows);
    table->setDelegate(rows);
    c.setUp(*table, *rows);
    table->layoutIfNeeded();
    EXPECT_TRUE(table->simulateTapRowAtIndexPath({0, 1}));
    EXPECT_EQ(rows->calls, c.calls);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    table->removeFromSuperview();
  }
}

TEST_F(TableTest, HeaderAndFooterHeightsPlaceTheRows) {
  rows_->data = {{"a0", "a1"}, {"b0", "b1", "b2"}};
  rows_->headerTitles[0] = "Section A";    // the default title height, 22
  rows_->footerHeights[0] = 10;            // no view: only space
  rows_->headerHeights[1] = 30;
  rows_->headerViews[1] = UIView::create();
  rows_->rowHeights[{1, 0}] = 60;
  table_->setTableHeaderView(UIView::create(CGRectMake(0, 0, 100, 100)));
  table_->setTableFooterView(UIView::create(CGRectMake(0, 0, 100, 50)));
  table_->layoutIfNeeded();

  struct Case {
    NSIndexPath row;
    CGFloat y;
    CGFloat height;
  };
  const Case cases[] = {
      {{0, 0}, 122, 44}, {{0, 1}, 166, 44}, {{1, 0}, 250, 60}, {{1, 1}, 310, 44}, {{1, 2}, 354, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pathText(c.row));
    EXPECT_EQ(table_->rectForRowAtIndexPath(c.row), CGRectMake(0, c.y, 320, c.height));
    EXPECT_EQ(table_->cellForRowAtIndexPath(c.row)->frame(), CGRectMake(0, c.y, 320, c.height));
  }
  EXPECT_EQ(table_->contentSize(), (CGSize{320, 448}));
  EXPECT_EQ(table_->tableHeaderView()->frame(), CGRectMake(0, 0, 320, 100));
  EXPECT_EQ(table_->tableFooterView()->frame(), CGRectMake(0, 398, 320, 50));
  EXPECT_EQ(rows_->headerViews[1]->frame(), CGRectMake(0, 220, 320, 30));
  EXPECT_EQ(rows_->headerViews[1]->superview(), table_);

  // The title shows in a view above the section's rows.
  std::shared_ptr<UILabel> title;
  for (const auto& view : table_->subviews()) {
    if (view->frame() != CGRectMake(0, 100, 320, 22)) continue;
    for (const auto& sub : view->subviews()) {
      if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) title = label;
    }
  }
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Section A");
}

TEST_F(TableTest, OutOfRangeRowsGetThePlatformsAnswers) {
  table_->layoutIfNeeded();
  for (const NSIndexPath p : {NSIndexPath{0, 100}, NSIndexPath{1, 0}, NSIndexPath{0, -1}}) {
    SCOPED_TRACE(pathText(p));
    EXPECT_EQ(table_->cellForRowAtIndexPath(p), nullptr);
    EXPECT_EQ(table_->rectForRowAtIndexPath(p), CGRectZero);
    try {
      table_->scrollToRowAtIndexPath(p, UITableViewScrollPosition::Top, false);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), kRangeException);
    }
  }
  EXPECT_EQ(table_->numberOfRowsInSection(3), 0);
  EXPECT_EQ(table_->indexPathForCell(UITableViewCell::create(UITableViewCellStyle::Default, "Row")), std::nullopt);
  EXPECT_EQ(table_->contentOffset(), (CGPoint{0, 0}));

  rows_->returnNoCell = true;
  table_->setContentOffset({0, 600});
  EXPECT_THROW(table_->layoutIfNeeded(), Exception);
}

TEST_F(TableTest, ScrollingToARowPlacesItWhereAsked) {
  table_->layoutIfNeeded();
  struct Case {
    const char* name;
    CGFloat from;
    NSIndexPath row;
    UITableViewScrollPosition position;
    CGFloat offset;
  };
  // Row 50 spans 2200 to 2244; the view is 480 high; the content 4400.
  const Case cases[] = {
      {"top", 0, {0, 50}, UITableViewScrollPosition::Top, 2200},
      {"middle", 0, {0, 50}, UITableViewScrollPosition::Middle, 1982},
      {"bottom", 0, {0, 50}, UITableViewScrollPosition::Bottom, 1764},
      {"none when in full view", 2000, {0, 50}, UITableViewScrollPosition::None, 2000},
      {"none from above comes in at the bottom", 0, {0, 50}, UITableViewScrollPosition::None, 1764},
      {"none from below comes in at the top", 3000, {0, 50}, UITableViewScrollPosition::None, 2200},
      {"the last row cannot go to the top", 0, {0, 99}, UITableViewScrollPosition::Top, 3920},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table_->setContentOffset({0, c.from});
    table_->scrollToRowAtIndexPath(c.row, c.position, false);
    EXPECT_EQ(table_->contentOffset(), (CGPoint{0, c.offset}));
    EXPECT_NE(table_->cellForRowAtIndexPath(c.row), nullptr);
  }
}

TEST_F(TableTest, DeletingARowAsksTheDataSourceToCommit) {
  rows_->data = {Rows::named("r", 5)};
  rows_->locked = "r4";
  table_->layoutIfNeeded();

  EXPECT_TRUE(table_->simulateDeleteRowAtIndexPath({0, 1}));
  EXPECT_EQ(rows_->calls, std::vector<std::string>{"commit 0.1"});
  EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"r0", "r2", "r3", "r4"}));

  // Row 3 is now "r4", which the data source does not let go.
  EXPECT_FALSE(table_->simulateDeleteRowAtIndexPath({0, 3}));
  EXPECT_FALSE(table_->simulateDeleteRowAtIndexPath({0, 8}));
  EXPECT_EQ(rows_->calls.size(), 1u);
}

}  // namespace
}  // namespace kelvo
