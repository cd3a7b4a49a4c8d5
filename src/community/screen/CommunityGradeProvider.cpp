/*
 * Serves the post picker's grade list from a vector of grade names and leaves out position 0, so
 * row r shows and picks name r + 1. The table asks this provider for the row count, the cells and
 * the row heights. A tap stores r + 1 as the selected grade id and passes that name to the
 * delegate, but only if the delegate is still alive.
 */
#include "community/screen/CommunityGradeProvider.h"

#include "community/service/CommunityGradeService.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

CommunityGradeProvider::CommunityGradeProvider()
    : CommunityGradeProvider(CommunityGradeService::getInstance()->gradeNames()) {}

CommunityGradeProvider::CommunityGradeProvider(std::vector<std::string> allGrades)
    : allGrades_(std::move(allGrades)) {}

std::int64_t CommunityGradeProvider::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // Position 0 has no row, so seven names give six rows; an empty list gives zero rather than -1.
  return allGrades_.empty() ? 0 : static_cast<std::int64_t>(allGrades_.size()) - 1;
}

std::shared_ptr<UITableViewCell> CommunityGradeProvider::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = UITableViewCell::create(UITableViewCellStyle::Default, kCellIdentifier);
    cell->setBackgroundColor(UIColor::clearColor());
    cell->contentView()->setBackgroundColor(UIColor::clearColor());
    cell->textLabel()->setFont(UIFont::systemFontOfSize(kFontSize));
  }
  // The text is set on every call, for new and reused cells alike, because a reused cell keeps its
  // previous text; row 0 shows name 1.
  cell->textLabel()->setText(allGrades_.at(static_cast<std::size_t>(indexPath.row + 1)));
  return cell;
}

CGFloat CommunityGradeProvider::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return kRowHeight;
}

void CommunityGradeProvider::tableViewDidSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  // The id is an index into the full list, position 0 included, so allGrades() can be indexed with
  // it directly.
  selectedGradeID_ = indexPath.row + 1;
  if (auto d = delegate_.lock()) {
    d->communityGradeProviderDidSelectGrade(*this, allGrades_.at(static_cast<std::size_t>(selectedGradeID_)));
  }
}

}  // namespace kelvo
