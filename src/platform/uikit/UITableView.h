// A scroll view of rows in sections, asked of its data source: it keeps
// cells only for the rows visible in its bounds at the current offset
// (placed as subviews at their rows' positions), puts the cells that scroll
// out into a reuse pool by identifier, selects rows tapped through the event
// system, and applies row and section updates with the platform's
// consistency check.
// Geometry: the table header view at the top, then per section its header,
// its rows and its footer, then the table footer view; rows span the width.
// Headers and footers scroll with the rows (they do not float).
// Ownership: held by std::shared_ptr; the data source and the delegate are
// weak; the table holds its visible and pooled cells. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class UITableView;

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };
// Accepted for the client's calls; updates apply at once, unanimated.
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };
enum class UITableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// A height the delegate returns to leave it to the table (its rowHeight, or
// the section header / footer height when the section has a title).
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// Held weakly. The number of rows and the cells are required; the rest are
// optional with the platform's defaults. A title that is empty means none.
class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) = 0;
  // Must return a cell (usually dequeued); null raises
  // NSInternalInconsistencyException.
  virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) = 0;
  virtual std::int64_t numberOfSectionsInTableView(UITableView& tableView) {
    (void)tableView;
    return 1;
  }
  virtual std::string tableViewTitleForHeaderInSection(UITableView& tableView, std::int64_t section) {
    (void)tableView;
    (void)section;
    return {};
  }
  virtual std::string tableViewTitleForFooterInSection(UITableView& tableView, std::int64_t section) {
    (void)tableView;
    (void)section;
    return {};
  }
  virtual bool tableViewCanEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return true;
  }
  // The person confirmed deleting (or inserting) the row. The data source
  // changes its data and tells the table (deleteRowsAtIndexPaths).
  virtual void tableViewCommitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style,
                                           const NSIndexPath& indexPath) {
    (void)tableView;
    (void)style;
    (void)indexPath;
  }
};

// Held weakly; it is also the table's scroll view delegate. Every method is
// optional.
class UITableViewDelegate : public UIScrollViewDelegate {
 public:
  // Asked for every row when the table loads its data.
  virtual CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return UITableViewAutomaticDimension;
  }
  // A header or footer view shows only with a height above 0: a section
  // without a title needs the delegate's height for its view.
  virtual CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t section) {
    (void)tableView;
    (void)section;
    return UITableViewAutomaticDimension;
  }
  virtual CGFloat tableViewHeightForFooterInSection(UITableView& tableView, std::int64_t section) {
    (void)tableView;
    (void)section;
    return UITableViewAutomaticDimension;
  }
  // Asked when the section's header (footer) comes into view; null: the
  // title's view, if there is a title.
  virtual std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, std::int64_t section) {
    (void)tableView;
    (void)section;
    return nullptr;
  }
  virtual std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView& tableView, std::int64_t section) {
    (void)tableView;
    (void)section;
    return nullptr;
  }
  // Before a tapped row is selected: the row to select instead, or null to
  // select nothing.
  virtual std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
    (void)tableView;
    return indexPath;
  }
  // A person selected (deselected) the row; not called for selections made
  // by code.
  virtual void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
  }
  virtual void tableViewDidDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
  }
  virtual UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return UITableViewCellEditingStyle::Delete;
  }
};

class UITableView : public UIScrollView {
 public:
  // Makes a cell for a registered reuse identifier.
  using CellFactory = std::function<std::shared_ptr<UITableViewCell>(const std::string& reuseIdentifier)>;

  static constexpr CGFloat kDefaultRowHeight = 44;
  static constexpr CGFloat kDefaultSectionHeaderHeight = 22;
  static constexpr CGFloat kDefaultSectionFooterHeight = 22;

  // Use create() / make<T>(frame, style).
  explicit UITableView(UITableViewStyle style = UITableViewStyle::Plain);
  ~UITableView() override;

  static std::shared_ptr<UITableView> create(CGRect frame, UITableViewStyle style = UITableViewStyle::Plain) {
    return make<UITableView>(frame, style);
  }

  UITableViewStyle style() const { return style_; }
  std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
  // The table's delegate, when the scroll view delegate is one.
  std::shared_ptr<UITableViewDelegate> delegate() const { return tableDelegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) override;

  // ---- Appearance ----
  // 44 by default; used for rows whose height the delegate leaves.
  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat height);
  // For sections with a title whose height the delegate leaves; 22 by
  // default.
  CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(CGFloat height);
  CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(CGFloat height);
  UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(UITableViewCellSeparatorStyle style) { separatorStyle_ = style; }
  UIColor separatorColor() const { return separatorColor_; }
  void setSeparatorColor(UIColor color) { separatorColor_ = color; }
  // Above the first section / below the last, as wide as the table, at the
  // height they have when set (set them again after changing it).
  const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(const std::shared_ptr<UIView>& view);
  const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(const std::shared_ptr<UIView>& view);

  // ---- Data ----
  // Forgets the visible cells (into the reuse pool) and the selection, and
  // asks the data source again. Cells are made at the next layout or when
  // asked for.
  void reloadData();
  // What the table knows (it loads its data first if it never has); 0 for a
  // section out of range.
  std::int64_t numberOfSections();
  std::int64_t numberOfRowsInSection(std::int64_t section);
  // In the table's content coordinates; CGRectZero for a row out of range.
  CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);

  // ---- Cells ----
  // A later registration of the identifier replaces an earlier one.
  void registerClass(CellFactory factory, const std::string& identifier);
  template <typename T>
  void registerClass(const std::string& identifier) {
    registerClass(
        [](const std::string& id) {
          return make<T>(CGRectMake(0, 0, UITableViewCell::kDefaultWidth, UITableViewCell::kDefaultHeight),
                         UITableViewCellStyle::Default, id);
        },
        identifier);
  }
  // The interface file `nibName` (see UINib) must hold exactly one top-level
  // object, a cell; its reuse identifier, if it has one, must be this one.
  // Otherwise dequeuing raises NSInternalInconsistencyException.
  void registerNib(const std::string& nibName, const std::string& identifier);
  // A cell from the reuse pool (after its prepareForReuse), else a new one
  // from the identifier's registration, else null.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // The same, sized for the row; never null: an identifier nobody registered
  // raises NSInternalInconsistencyException.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                     const NSIndexPath& indexPath);
  // The visible cell of the row; null when the row is not visible or out
  // of range. These bring the visible cells up to date first.
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
  // In row order.
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
  std::vector<NSIndexPath> indexPathsForVisibleRows();
  // Null for a cell that is not visible in this table.
  std::optional<NSIndexPath> indexPathForCell(const std::shared_ptr<UITableViewCell>& cell);

  // ---- Updates ----
  // Changes between beginUpdates and endUpdates (or each one alone) are
  // checked and applied together at the end: deletions and reloads name
  // rows and sections as they were before, insertions as they are after.
  // Every section that stays must then have as many rows as before plus
  // those inserted minus those deleted (likewise the number of sections),
  // or NSInternalInconsistencyException is raised and the table is left as
  // it was. Visible cells of rows that stay move to their new rows without
  // being asked for again; deleted and reloaded rows' cells go to the pool;
  // rows that come into view are asked for at once.
  void beginUpdates();
  void endUpdates();
  void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
  void insertSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation);
  void deleteSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation);
  void reloadSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation);

  // ---- Scrolling ----
  // Scrolls (within the scrollable range) so that the row shows at
  // `position`; None scrolls as little as needed, not at all when it is
  // already in full view. A row out of range raises NSRangeException.
  void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position, bool animated);

  // ---- Selection and editing ----
  // True by default. Off (or editing without allowsSelectionDuringEditing),
  // taps select nothing.
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool on) { allowsSelection_ = on; }
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }
  // Null when no row is selected. At most one row is selected.
  std::optional<NSIndexPath> indexPathForSelectedRow() const;
  // By code: no delegate calls. Null deselects all. A row out of range is
  // ignored.
  void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                            UITableViewScrollPosition scrollPosition);
  void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);

  // ---- Simulation (tests and the host) ----
  // Taps the centre of the row's cell through the event simulator: it is
  // highlighted, then selected with the delegate's will-select, did-deselect
  // (of the row selected before) and did-select calls. False when the row
  // has no visible cell or the tap lands elsewhere.
  bool simulateTapRowAtIndexPath(const NSIndexPath& indexPath);
  // A person deleting the row (swipe, then the Delete button): when the data
  // source lets the row be edited and its editing style is Delete, the data
  // source's commit call with Delete. Returns whether it was made.
  bool simulateDeleteRowAtIndexPath(const NSIndexPath& indexPath);

  void layoutSubviews() override;
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

 private:
  struct Section {
    std::int64_t rows = 0;
    std::string headerTitle;
    std::string footerTitle;
    CGFloat top = 0;
    CGFloat headerHeight = 0;
    CGFloat footerHeight = 0;
    std::vector<CGFloat> rowTops;
    std::vector<CGFloat> rowHeights;
    CGFloat bottom = 0;
  };
  struct Updates {
    std::vector<NSIndexPath> insertedRows;
    std::vector<NSIndexPath> deletedRows;
    std::vector<NSIndexPath> reloadedRows;
    std::vector<std::int64_t> insertedSections;
    std::vector<std::int64_t> deletedSections;
    std::vector<std::int64_t> reloadedSections;
  };

  // Counts and titles from the data source.
  void loadCounts();
  // Heights and positions from the delegate and the settings.
  void computeGeometry();
  void ensureLoaded();
  void invalidateGeometry();
  bool isValid(const NSIndexPath& indexPath) const;
  // Makes cells (and header and footer views) for what is in view, recycles
  // the rest, and places them.
  void updateVisibleCells();
  void updateSupplementaryViews(CGFloat top, CGFloat bottom, CGFloat width);
  std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> makeRegisteredCell(const std::string& identifier);
  void enqueue(const std::shared_ptr<UITableViewCell>& cell);
  void removeSupplementaryViews();
  void applyUpdates(const Updates& updates);
  bool selectionAllowed() const;
  void selectRowByUser(const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> cellUnderTouch(const UITouchSet& touches) const;

  UITableViewStyle style_;
  std::weak_ptr<UITableViewDataSource> dataSource_;
  std::weak_ptr<UITableViewDelegate> tableDelegate_;
  CGFloat rowHeight_ = kDefaultRowHeight;
  CGFloat sectionHeaderHeight_ = kDefaultSectionHeaderHeight;
  CGFloat sectionFooterHeight_ = kDefaultSectionFooterHeight;
  UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::SingleLine;
  UIColor separatorColor_;
  std::shared_ptr<UIView> tableHeaderView_;
  std::shared_ptr<UIView> tableFooterView_;

  std::vector<Section> sections_;
  CGFloat footerViewTop_ = 0;
  bool countsLoaded_ = false;
  bool geometryValid_ = false;
  bool tiling_ = false;

  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visibleCells_;
  std::map<std::int64_t, std::shared_ptr<UIView>> visibleHeaders_;
  std::map<std::int64_t, std::shared_ptr<UIView>> visibleFooters_;
  std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusePool_;
  std::map<std::string, CellFactory> registeredClasses_;
  std::map<std::string, std::string> registeredNibs_;

  std::set<NSIndexPath> selected_;
  std::optional<NSIndexPath> pressed_;
  bool allowsSelection_ = true;
  bool allowsSelectionDuringEditing_ = false;
  bool editing_ = false;

  int updateDepth_ = 0;
  Updates pending_;
};

}  // namespace kelvo
