// The signed-out user home's list: the visitor header and the same menu as
// the signed-in page, each entry of which invites the visitor to sign in
// and logs which entry was tried (at the tap and again two seconds later).
// Created and held by the home screen for the tab's life; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Json.h"
#include "user/view/UserInfoAdapter.h"

namespace kelvo {

class VistorUserInfoAdapter : public UserInfoAdapter {
 public:
  static constexpr CGFloat kHeaderRowHeight = 285;
  static constexpr CGFloat kMenuRowHeight = 44;
  static constexpr CGFloat kSectionGap = 10;
  static constexpr CGFloat kFooterHeight = 24;
  // The second event of a tap follows the first after this long.
  static constexpr double kNoLoginEventSeconds = 2;

  VistorUserInfoAdapter();

  // The menu's sections in display order; each row a dictionary of
  // "imgName", "title", "content", "otherImgName" (optional), "umsEventId"
  // and "umsEventIdNoLogin".
  const Value& operationCellsConfig() const { return operationCellsConfig_; }

  std::int64_t numberOfSectionsInTableView(UITableView& tableView) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  CGFloat tableViewHeightForFooterInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView& tableView, std::int64_t section) override;
  // The header row is never highlighted, so a tap on it starts nothing.
  bool tableViewShouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                               const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

 private:
  Value operationCellsConfig_;
};

}  // namespace kelvo
