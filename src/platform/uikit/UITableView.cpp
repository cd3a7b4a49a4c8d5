#include "platform/uikit/UITableView.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

namespace {

using std::to_string;

// The view of a section title, shown when the delegate gives no view: the
// title in a label inside the usual 15-point margins.
std::shared_ptr<UIView> makeTitleView(const std::string& title, CGFloat width, CGFloat height) {
  auto view = UIView::create(CGRectMake(0, 0, width, height));
  view->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  auto label = UILabel::create(CGRectMake(15, 0, std::max<CGFloat>(0, width - 30), height));
  label->setFont(UIFont::boldSystemFontOfSize(14));
  label->setText(title);
  label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->addSubview(label);
  return view;
}

bool contains(const std::vector<std::int64_t>& list, std::int64_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool contains(const std::vector<NSIndexPath>& list, const NSIndexPath& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<NSIndexPath> unique(std::vector<NSIndexPath> list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

Exception inconsistency(const std::string& reason) { return Exception(kInternalInconsistencyException, reason); }

}  // namespace

UITableView::UITableView(UITableViewStyle style)
    : style_(style), separatorColor_(UIColor::colorWithWhite(0.78, 1)) {
  // A list shorter than its view still follows a finger down and back, as
  // the phone's lists do: a pull on a short list drags it (its refresh
  // header shows), never taps the row it started on.
  setAlwaysBounceVertical(true);
}

UITableView::~UITableView() = default;

void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) { dataSource_ = dataSource; }

void UITableView::setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) {
  UIScrollView::setDelegate(delegate);
  tableDelegate_ = std::dynamic_pointer_cast<UITableViewDelegate>(delegate);
  invalidateGeometry();
}

// ---- Appearance ----

void UITableView::setRowHeight(CGFloat height) {
  rowHeight_ = height;
  invalidateGeometry();
}

void UITableView::setSectionHeaderHeight(CGFloat height) {
  sectionHeaderHeight_ = height;
  invalidateGeometry();
}

void UITableView::setSectionFooterHeight(CGFloat height) {
  sectionFooterHeight_ = height;
  invalidateGeometry();
}

void UITableView::setTableHeaderView(const std::shared_ptr<UIView>& view) {
  if (tableHeaderView_ && tableHeaderView_ != view) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = view;
  if (view) addSubview(view);
  invalidateGeometry();
}

void UITableView::setTableFooterView(const std::shared_ptr<UIView>& view) {
  if (tableFooterView_ && tableFooterView_ != view) tableFooterView_->removeFromSuperview();
  tableFooterView_ = view;
  if (view) addSubview(view);
  invalidateGeometry();
}

// ---- Data ----

void UITableView::loadCounts() {
  auto keep = self();
  sections_.clear();
  countsLoaded_ = true;
  geometryValid_ = false;
  auto ds = dataSource();
  if (!ds) return;
  const std::int64_t count = std::max<std::int64_t>(0, ds->numberOfSectionsInTableView(*this));
  sections_.resize(static_cast<std::size_t>(count));
  for (std::int64_t s = 0; s < count; ++s) {
    auto& section = sections_[static_cast<std::size_t>(s)];
    section.rows = std::max<std::int64_t>(0, ds->tableViewNumberOfRowsInSection(*this, s));
    section.headerTitle = ds->tableViewTitleForHeaderInSection(*this, s);
    section.footerTitle = ds->tableViewTitleForFooterInSection(*this, s);
  }
}

void UITableView::computeGeometry() {
  auto keep = self();
  geometryValid_ = true;
  auto d = delegate();
  auto height = [](CGFloat asked, CGFloat automatic) {
    return asked == UITableViewAutomaticDimension ? automatic : std::max<CGFloat>(0, asked);
  };
  CGFloat y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    auto& section = sections_[i];
    const auto s = static_cast<std::int64_t>(i);
    section.top = y;
    const CGFloat autoHeader = section.headerTitle.empty() ? 0 : sectionHeaderHeight_;
    const CGFloat autoFooter = section.footerTitle.empty() ? 0 : sectionFooterHeight_;
    section.headerHeight = d ? height(d->tableViewHeightForHeaderInSection(*this, s), autoHeader) : autoHeader;
    section.footerHeight = d ? height(d->tableViewHeightForFooterInSection(*this, s), autoFooter) : autoFooter;
    y += section.headerHeight;
    section.rowTops.assign(static_cast<std::size_t>(section.rows), 0);
    section.rowHeights.assign(static_cast<std::size_t>(section.rows), 0);
    for (std::int64_t r = 0; r < section.rows; ++r) {
      const CGFloat h =
          d ? height(d->tableViewHeightForRowAtIndexPath(*this, NSIndexPath{s, r}), rowHeight_) : rowHeight_;
      section.rowTops[static_cast<std::size_t>(r)] = y;
      section.rowHeights[static_cast<std::size_t>(r)] = h;
      y += h;
    }
    y += section.footerHeight;
    section.bottom = y;
  }
  footerViewTop_ = y;
  if (tableFooterView_) y += tableFooterView_->frame().size.height;
  setContentSize({bounds().size.width, y});
}

void UITableView::ensureLoaded() {
  if (!countsLoaded_) loadCounts();
  if (!geometryValid_) computeGeometry();
}

void UITableView::invalidateGeometry() {
  geometryValid_ = false;
  setNeedsLayout();
}

bool UITableView::isValid(const NSIndexPath& indexPath) const {
  if (indexPath.section < 0 || indexPath.section >= static_cast<std::int64_t>(sections_.size())) return false;
  return indexPath.row >= 0 && indexPath.row < sections_[static_cast<std::size_t>(indexPath.section)].rows;
}

void UITableView::reloadData() {
  auto keep = self();
  for (auto& [indexPath, cell] : std::exchange(visibleCells_, {})) enqueue(cell);
  removeSupplementaryViews();
  selected_.clear();
  pressed_.reset();
  countsLoaded_ = false;
  ensureLoaded();
  setNeedsLayout();
}

std::int64_t UITableView::numberOfSections() {
  ensureLoaded();
  return static_cast<std::int64_t>(sections_.size());
}

std::int64_t UITableView::numberOfRowsInSection(std::int64_t section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<std::int64_t>(sections_.size())) return 0;
  return sections_[static_cast<std::size_t>(section)].rows;
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) {
  ensureLoaded();
  if (!isValid(indexPath)) return CGRectZero;
  const auto& section = sections_[static_cast<std::size_t>(indexPath.section)];
  const auto r = static_cast<std::size_t>(indexPath.row);
  return CGRectMake(0, section.rowTops[r], bounds().size.width, section.rowHeights[r]);
}

// ---- Cells ----

void UITableView::registerClass(CellFactory factory, const std::string& identifier) {
  registeredNibs_.erase(identifier);
  if (factory) {
    registeredClasses_[identifier] = std::move(factory);
  } else {
    registeredClasses_.erase(identifier);
  }
}

void UITableView::registerNib(const std::string& nibName, const std::string& identifier) {
  registeredClasses_.erase(identifier);
  registeredNibs_[identifier] = nibName;
}

std::shared_ptr<UITableViewCell> UITableView::makeRegisteredCell(const std::string& identifier) {
  std::shared_ptr<UITableViewCell> cell;
  if (auto it = registeredClasses_.find(identifier); it != registeredClasses_.end()) {
    cell = it->second(identifier);
  } else if (auto nib = registeredNibs_.find(identifier); nib != registeredNibs_.end()) {
    const NibObjects objects = UINib::nibWithNibName(nib->second)->instantiateWithOwner(nullptr);
    if (objects.size() == 1) cell = std::dynamic_pointer_cast<UITableViewCell>(objects.front());
    if (!cell) {
      throw inconsistency("invalid nib registered for identifier (" + identifier +
                          ") - nib must contain exactly one top level object which must be a UITableViewCell "
                          "instance");
    }
    if (!cell->reuseIdentifier_.empty() && cell->reuseIdentifier_ != identifier) {
      throw inconsistency("cell reuse identifier in nib (" + cell->reuseIdentifier_ +
                          ") does not match the identifier used to register the nib (" + identifier + ")");
    }
  }
  if (cell && cell->reuseIdentifier_.empty()) cell->reuseIdentifier_ = identifier;
  return cell;
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto pool = reusePool_.find(identifier);
  if (pool != reusePool_.end() && !pool->second.empty()) {
    auto cell = std::move(pool->second.back());
    pool->second.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  return makeRegisteredCell(identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                                const NSIndexPath& indexPath) {
  auto cell = dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    throw inconsistency("unable to dequeue a cell with identifier " + identifier +
                        " - must register a nib or a class for the identifier or connect a prototype cell in a "
                        "storyboard");
  }
  const CGRect rect = rectForRowAtIndexPath(indexPath);
  if (!CGRectIsEmpty(rect)) cell->setFrame(CGRectMake(0, 0, rect.size.width, rect.size.height));
  return cell;
}

void UITableView::enqueue(const std::shared_ptr<UITableViewCell>& cell) {
  cell->setHighlighted(false);
  cell->removeFromSuperview();
  if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<UITableViewCell> UITableView::makeCell(const NSIndexPath& indexPath) {
  auto ds = dataSource();
  if (!ds) return nullptr;
  auto cell = ds->tableViewCellForRowAtIndexPath(*this, indexPath);
  if (!cell) {
    throw inconsistency("UITableView dataSource must return a cell from tableView:cellForRowAtIndexPath:");
  }
  return cell;
}

void UITableView::updateVisibleCells() {
  if (tiling_) return;
  auto keep = self();
  ensureLoaded();
  tiling_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{tiling_};

  const CGRect b = bounds();
  const CGFloat top = b.origin.y, bottom = b.origin.y + b.size.height, width = b.size.width;
  if (contentSize().width != width) setContentSize({width, contentSize().height});

  // The rows in view: those with some height inside [top, bottom).
  std::vector<NSIndexPath> wanted;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const auto& section = sections_[i];
    if (section.bottom <= top || section.top >= bottom) continue;
    const auto& tops = section.rowTops;
    // The first row that ends below `top`.
    std::size_t r = static_cast<std::size_t>(
        std::upper_bound(tops.begin(), tops.end(), top) - tops.begin());
    if (r > 0) --r;
    for (; r < tops.size() && tops[r] < bottom; ++r) {
      const CGFloat h = section.rowHeights[r];
      if (h <= 0 || tops[r] + h <= top) continue;
      wanted.push_back(NSIndexPath{static_cast<std::int64_t>(i), static_cast<std::int64_t>(r)});
    }
  }

  for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
    if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
      ++it;
      continue;
    }
    auto cell = it->second;
    it = visibleCells_.erase(it);
    enqueue(cell);
  }

  for (const auto& indexPath : wanted) {
    std::shared_ptr<UITableViewCell> cell;
    if (auto it = visibleCells_.find(indexPath); it != visibleCells_.end()) {
      cell = it->second;
    } else {
      cell = makeCell(indexPath);
      if (!cell) continue;
      visibleCells_[indexPath] = cell;
      cell->setSelected(selected_.count(indexPath) > 0);
      cell->setEditing(editing_);
    }
    const auto& section = sections_[static_cast<std::size_t>(indexPath.section)];
    const auto r = static_cast<std::size_t>(indexPath.row);
    cell->setFrame(CGRectMake(0, section.rowTops[r], width, section.rowHeights[r]));
    // Cells stay behind the headers and footers.
    if (cell->superview().get() != this) insertSubview(cell, 0);
  }

  if (tableHeaderView_) {
    tableHeaderView_->setFrame(CGRectMake(0, 0, width, tableHeaderView_->frame().size.height));
  }
  if (tableFooterView_) {
    tableFooterView_->setFrame(CGRectMake(0, footerViewTop_, width, tableFooterView_->frame().size.height));
  }
  updateSupplementaryViews(top, bottom, width);
}

void UITableView::updateSupplementaryViews(CGFloat top, CGFloat bottom, CGFloat width) {
  auto d = delegate();
  auto update = [&](std::map<std::int64_t, std::shared_ptr<UIView>>& shown, bool header) {
    for (std::size_t i = 0; i < sections_.size(); ++i) {
      const auto& section = sections_[i];
      const auto s = static_cast<std::int64_t>(i);
      const CGFloat h = header ? section.headerHeight : section.footerHeight;
      const CGFloat y = header ? section.top : section.bottom - section.footerHeight;
      const bool inView = h > 0 && y < bottom && y + h > top;
      auto it = shown.find(s);
      if (!inView) {
        if (it != shown.end()) {
          it->second->removeFromSuperview();
          shown.erase(it);
        }
        continue;
      }
      std::shared_ptr<UIView> view;
      if (it != shown.end()) {
        view = it->second;
      } else {
        if (d) {
          view = header ? d->tableViewViewForHeaderInSection(*this, s) : d->tableViewViewForFooterInSection(*this, s);
        }
        const std::string& title = header ? section.headerTitle : section.footerTitle;
        if (!view && !title.empty()) view = makeTitleView(title, width, h);
        if (!view) continue;
        shown[s] = view;
        addSubview(view);
      }
      view->setFrame(CGRectMake(0, y, width, h));
    }
  };
  update(visibleHeaders_, true);
  update(visibleFooters_, false);
}

void UITableView::removeSupplementaryViews() {
  for (auto& [section, view] : std::exchange(visibleHeaders_, {})) view->removeFromSuperview();
  for (auto& [section, view] : std::exchange(visibleFooters_, {})) view->removeFromSuperview();
}

void UITableView::layoutSubviews() {
  UIScrollView::layoutSubviews();
  updateVisibleCells();
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) {
  updateVisibleCells();
  auto it = visibleCells_.find(indexPath);
  return it == visibleCells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
  updateVisibleCells();
  std::vector<std::shared_ptr<UITableViewCell>> cells;
  for (const auto& [indexPath, cell] : visibleCells_) cells.push_back(cell);
  return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
  updateVisibleCells();
  std::vector<NSIndexPath> paths;
  for (const auto& [indexPath, cell] : visibleCells_) paths.push_back(indexPath);
  return paths;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const std::shared_ptr<UITableViewCell>& cell) {
  updateVisibleCells();
  for (const auto& [indexPath, visible] : visibleCells_) {
    if (visible == cell) return indexPath;
  }
  return std::nullopt;
}

// ---- Updates ----

void UITableView::beginUpdates() {
  if (updateDepth_++ == 0) {
    ensureLoaded();
    pending_ = {};
  }
}

void UITableView::endUpdates() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  applyUpdates(std::exchange(pending_, {}));
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
  beginUpdates();
  pending_.insertedRows.insert(pending_.insertedRows.end(), indexPaths.begin(), indexPaths.end());
  endUpdates();
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
  beginUpdates();
  pending_.deletedRows.insert(pending_.deletedRows.end(), indexPaths.begin(), indexPaths.end());
  endUpdates();
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
  beginUpdates();
  pending_.reloadedRows.insert(pending_.reloadedRows.end(), indexPaths.begin(), indexPaths.end());
  endUpdates();
}

void UITableView::insertSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation) {
  beginUpdates();
  pending_.insertedSections.insert(pending_.insertedSections.end(), sections.begin(), sections.end());
  endUpdates();
}

void UITableView::deleteSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation) {
  beginUpdates();
  pending_.deletedSections.insert(pending_.deletedSections.end(), sections.begin(), sections.end());
  endUpdates();
}

void UITableView::reloadSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation) {
  beginUpdates();
  pending_.reloadedSections.insert(pending_.reloadedSections.end(), sections.begin(), sections.end());
  endUpdates();
}

void UITableView::applyUpdates(const Updates& updates) {
  auto keep = self();
  ensureLoaded();
  auto ds = dataSource();

  // ---- Check everything against the data source before changing anything.
  std::vector<std::int64_t> insertedSections = updates.insertedSections;
  std::vector<std::int64_t> deletedSections = updates.deletedSections;
  for (auto* list : {&insertedSections, &deletedSections}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  const auto oldSectionCount = static_cast<std::int64_t>(sections_.size());
  const std::int64_t newSectionCount = ds ? std::max<std::int64_t>(0, ds->numberOfSectionsInTableView(*this)) : 0;
  for (auto s : deletedSections) {
    if (s < 0 || s >= oldSectionCount) {
      throw inconsistency("attempt to delete section " + to_string(s) + ", but there are only " +
                          to_string(oldSectionCount) + " sections before the update");
    }
  }
  for (auto s : updates.reloadedSections) {
    if (s < 0 || s >= oldSectionCount) {
      throw inconsistency("attempt to reload section " + to_string(s) + ", but there are only " +
                          to_string(oldSectionCount) + " sections before the update");
    }
  }
  for (auto s : insertedSections) {
    if (s < 0 || s >= newSectionCount) {
      throw inconsistency("attempt to insert section " + to_string(s) + " but there are only " +
                          to_string(newSectionCount) + " sections after the update");
    }
  }
  const auto inserted = static_cast<std::int64_t>(insertedSections.size());
  const auto deleted = static_cast<std::int64_t>(deletedSections.size());
  if (newSectionCount != oldSectionCount + inserted - deleted) {
    throw inconsistency(
        "Invalid update: invalid number of sections.  The number of sections contained in the table view after "
        "the update (" +
        to_string(newSectionCount) +
        ") must be equal to the number of sections contained in the table view before the update (" +
        to_string(oldSectionCount) + "), plus or minus the number of sections inserted or deleted (" +
        to_string(inserted) + " inserted, " + to_string(deleted) + " deleted).");
  }

  // Old section -> new section (-1: deleted).
  std::vector<std::int64_t> newSectionOf(static_cast<std::size_t>(oldSectionCount), -1);
  for (std::int64_t s = 0, t = 0; s < oldSectionCount; ++s) {
    if (contains(deletedSections, s)) continue;
    while (contains(insertedSections, t)) ++t;
    newSectionOf[static_cast<std::size_t>(s)] = t++;
  }
  std::vector<std::int64_t> newRows(static_cast<std::size_t>(newSectionCount), 0);
  for (std::int64_t t = 0; t < newSectionCount; ++t) {
    newRows[static_cast<std::size_t>(t)] = std::max<std::int64_t>(0, ds->tableViewNumberOfRowsInSection(*this, t));
  }
  auto oldRows = [&](std::int64_t s) { return sections_[static_cast<std::size_t>(s)].rows; };

  // Rows named in sections that are deleted, reloaded or inserted go with
  // their section.
  auto sectionGoes = [&](std::int64_t s) {
    return contains(deletedSections, s) || contains(updates.reloadedSections, s);
  };
  std::vector<NSIndexPath> deletedRows, reloadedRows, insertedRows;
  for (const auto& [list, out, verb] :
       {std::tuple{&updates.deletedRows, &deletedRows, "delete"},
        std::tuple{&updates.reloadedRows, &reloadedRows, "reload"}}) {
    for (const auto& p : *list) {
      if (p.section < 0 || p.section >= oldSectionCount || p.row < 0 || p.row >= oldRows(p.section)) {
        throw inconsistency(std::string("attempt to ") + verb + " row " + to_string(p.row) + " from section " +
                            to_string(p.section) + " which only contains " +
                            to_string(p.section >= 0 && p.section < oldSectionCount ? oldRows(p.section) : 0) +
                            " rows before the update");
      }
      if (!sectionGoes(p.section)) out->push_back(p);
    }
  }
  for (const auto& p : updates.insertedRows) {
    const std::int64_t rows =
        p.section >= 0 && p.section < newSectionCount ? newRows[static_cast<std::size_t>(p.section)] : 0;
    if (p.section < 0 || p.section >= newSectionCount || p.row < 0 || p.row >= rows) {
      throw inconsistency("attempt to insert row " + to_string(p.row) + " into section " + to_string(p.section) +
                          ", but there are only " + to_string(rows) + " rows in section " + to_string(p.section) +
                          " after the update");
    }
    if (!contains(insertedSections, p.section)) insertedRows.push_back(p);
  }
  deletedRows = unique(std::move(deletedRows));
  reloadedRows = unique(std::move(reloadedRows));
  insertedRows = unique(std::move(insertedRows));

  for (std::int64_t s = 0; s < oldSectionCount; ++s) {
    const std::int64_t t = newSectionOf[static_cast<std::size_t>(s)];
    if (t < 0 || contains(updates.reloadedSections, s)) continue;
    const auto in =
        std::count_if(insertedRows.begin(), insertedRows.end(), [t](const auto& p) { return p.section == t; });
    const auto out =
        std::count_if(deletedRows.begin(), deletedRows.end(), [s](const auto& p) { return p.section == s; });
    const std::int64_t after = newRows[static_cast<std::size_t>(t)];
    if (after != oldRows(s) + in - out) {
      throw inconsistency(
          "Invalid update: invalid number of rows in section " + to_string(t) +
          ".  The number of rows contained in an existing section after the update (" + to_string(after) +
          ") must be equal to the number of rows contained in that section before the update (" +
          to_string(oldRows(s)) +
          "), plus or minus the number of rows inserted or deleted from that section (" + to_string(in) +
          " inserted, " + to_string(out) +
          " deleted) and plus or minus the number of rows moved into or out of that section (0 moved in, 0 moved "
          "out).");
    }
  }

  // ---- Apply: rows that stay keep their cells and selection.
  auto newPathOf = [&](const NSIndexPath& p) -> std::optional<NSIndexPath> {
    if (sectionGoes(p.section) || contains(deletedRows, p) || contains(reloadedRows, p)) return std::nullopt;
    const std::int64_t t = newSectionOf[static_cast<std::size_t>(p.section)];
    std::int64_t row = p.row - std::count_if(deletedRows.begin(), deletedRows.end(), [&](const auto& d) {
                         return d.section == p.section && d.row < p.row;
                       });
    for (const auto& i : insertedRows) {
      if (i.section == t && i.row <= row) ++row;
    }
    return NSIndexPath{t, row};
  };
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> moved;
  std::vector<std::shared_ptr<UITableViewCell>> recycled;
  for (auto& [path, cell] : visibleCells_) {
    if (auto to = newPathOf(path)) {
      moved[*to] = cell;
    } else {
      recycled.push_back(cell);
    }
  }
  std::set<NSIndexPath> selected;
  for (const auto& path : selected_) {
    if (auto to = newPathOf(path)) selected.insert(*to);
  }
  visibleCells_ = std::move(moved);
  selected_ = std::move(selected);
  pressed_.reset();
  for (auto& cell : recycled) enqueue(cell);
  removeSupplementaryViews();
  loadCounts();
  computeGeometry();
  // The rows that came into view get their cells now, as they would to be
  // animated in.
  updateVisibleCells();
}

// ---- Scrolling ----

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position,
                                         bool animated) {
  ensureLoaded();
  const auto sectionCount = static_cast<std::int64_t>(sections_.size());
  if (indexPath.section < 0 || indexPath.section >= sectionCount) {
    throw Exception(kRangeException, "section (" + to_string(indexPath.section) + ") beyond bounds (" +
                                         to_string(sectionCount) + ").");
  }
  const std::int64_t rows = sections_[static_cast<std::size_t>(indexPath.section)].rows;
  if (indexPath.row < 0 || indexPath.row >= rows) {
    throw Exception(kRangeException, "row (" + to_string(indexPath.row) + ") beyond bounds (" + to_string(rows) +
                                         ") for section (" + to_string(indexPath.section) + ").");
  }
  const CGRect row = rectForRowAtIndexPath(indexPath);
  const CGRect b = bounds();
  UIEdgeInsets inset = contentInset();
  inset.bottom += keyboardBottomInset();
  const CGFloat visibleTop = b.origin.y + inset.top;
  const CGFloat visibleBottom = b.origin.y + b.size.height - inset.bottom;
  if (position == UITableViewScrollPosition::None) {
    if (row.origin.y >= visibleTop && CGRectGetMaxY(row) <= visibleBottom) return;
    position = row.origin.y < visibleTop ? UITableViewScrollPosition::Top : UITableViewScrollPosition::Bottom;
  }
  CGFloat y = b.origin.y;
  switch (position) {
    case UITableViewScrollPosition::Top: y = row.origin.y - inset.top; break;
    case UITableViewScrollPosition::Middle: y = CGRectGetMidY(row) - b.size.height / 2; break;
    case UITableViewScrollPosition::Bottom: y = CGRectGetMaxY(row) - b.size.height + inset.bottom; break;
    case UITableViewScrollPosition::None: break;
  }
  setContentOffset(clampedContentOffset({b.origin.x, y}), animated);
}

// ---- Selection and editing ----

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                       UITableViewScrollPosition scrollPosition) {
  ensureLoaded();
  if (indexPath && !isValid(*indexPath)) return;
  for (const auto& old : std::exchange(selected_, {})) {
    if (indexPath && old == *indexPath) continue;
    if (auto it = visibleCells_.find(old); it != visibleCells_.end()) it->second->setSelected(false, animated);
  }
  if (!indexPath) return;
  selected_.insert(*indexPath);
  if (auto it = visibleCells_.find(*indexPath); it != visibleCells_.end()) it->second->setSelected(true, animated);
  if (scrollPosition != UITableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, scrollPosition, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
  if (selected_.erase(indexPath) == 0) return;
  if (auto it = visibleCells_.find(indexPath); it != visibleCells_.end()) it->second->setSelected(false, animated);
}

void UITableView::setEditing(bool editing, bool animated) {
  editing_ = editing;
  for (auto& [path, cell] : visibleCells_) cell->setEditing(editing, animated);
}

bool UITableView::selectionAllowed() const {
  return allowsSelection_ && (!editing_ || allowsSelectionDuringEditing_);
}

void UITableView::selectRowByUser(const NSIndexPath& indexPath) {
  auto keep = self();
  auto d = delegate();
  std::optional<NSIndexPath> target = indexPath;
  if (d) target = d->tableViewWillSelectRowAtIndexPath(*this, indexPath);
  if (!target || !isValid(*target)) return;
  for (const auto& old : std::vector<NSIndexPath>(selected_.begin(), selected_.end())) {
    if (old == *target) continue;
    selected_.erase(old);
    if (auto it = visibleCells_.find(old); it != visibleCells_.end()) it->second->setSelected(false);
    if (d) d->tableViewDidDeselectRowAtIndexPath(*this, old);
  }
  selected_.insert(*target);
  if (auto it = visibleCells_.find(*target); it != visibleCells_.end()) it->second->setSelected(true);
  if (!d) return;
  const NSIndexPath selected = *target;
  auto* receiver = dynamic_cast<KVCObject*>(d.get());
  if (!receiver) {
    d->tableViewDidSelectRowAtIndexPath(*this, selected);
    return;
  }
  // Reported as a call of the delegate's class, so that rules can watch a
  // screen's row selections.
  MethodHooks::call(
      *receiver, nullptr, "tableView:didSelectRowAtIndexPath:",
      [this, &selected] {
        return MethodHooks::Arguments{InvocationValue::objectValue(self()),
                                      InvocationValue::data(Value{{"section", selected.section}, {"row", selected.row}})};
      },
      [this, &d, &selected](Invocation*) { d->tableViewDidSelectRowAtIndexPath(*this, selected); });
}

std::shared_ptr<UITableViewCell> UITableView::cellUnderTouch(const UITouchSet& touches) const {
  if (touches.size() != 1) return nullptr;
  for (auto view = touches.front()->view(); view; view = view->superview()) {
    if (view.get() == this) break;
    if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view); cell && cell->superview().get() == this) {
      return cell;
    }
  }
  return nullptr;
}

void UITableView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  pressed_.reset();
  auto cell = cellUnderTouch(touches);
  // A touch that stopped moving content is not a tap on a row.
  if (!cell || touchStoppedScrolling() || !selectionAllowed()) {
    UIScrollView::touchesBegan(touches, event);
    return;
  }
  for (const auto& [path, visible] : visibleCells_) {
    if (visible == cell) pressed_ = path;
  }
  if (pressed_) cell->setHighlighted(true);
}

void UITableView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  // A pressed row keeps its touch; a drag takes it through the pan.
  if (!pressed_) UIScrollView::touchesMoved(touches, event);
}

void UITableView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  auto pressed = std::exchange(pressed_, std::nullopt);
  if (!pressed) {
    UIScrollView::touchesEnded(touches, event);
    return;
  }
  if (auto it = visibleCells_.find(*pressed); it != visibleCells_.end()) it->second->setHighlighted(false);
  selectRowByUser(*pressed);
}

void UITableView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
  auto pressed = std::exchange(pressed_, std::nullopt);
  if (!pressed) {
    UIScrollView::touchesCancelled(touches, event);
    return;
  }
  if (auto it = visibleCells_.find(*pressed); it != visibleCells_.end()) it->second->setHighlighted(false);
}

// ---- Simulation ----

bool UITableView::simulateTapRowAtIndexPath(const NSIndexPath& indexPath) {
  auto cell = cellForRowAtIndexPath(indexPath);
  return cell && UIEventSimulator::tapView(cell);
}

bool UITableView::simulateDeleteRowAtIndexPath(const NSIndexPath& indexPath) {
  auto keep = self();
  ensureLoaded();
  if (!isValid(indexPath)) return false;
  auto ds = dataSource();
  if (!ds || !ds->tableViewCanEditRowAtIndexPath(*this, indexPath)) return false;
  if (auto d = delegate();
      d && d->tableViewEditingStyleForRowAtIndexPath(*this, indexPath) != UITableViewCellEditingStyle::Delete) {
    return false;
  }
  ds->tableViewCommitEditingStyle(*this, UITableViewCellEditingStyle::Delete, indexPath);
  return true;
}

}  // namespace kelvo
