// Feeds the post picker's grade list: the names of the bundle's community
// grade list without position 0 (which stands for every grade), so row r
// is grade r + 1. Data source and delegate of that list, owned by the
// picker; its delegate is held weakly. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UITableView.h"

namespace kelvo {

class CommunityGradeProvider;

class CommunityGradeProviderDelegate {
 public:
  virtual ~CommunityGradeProviderDelegate() = default;
  virtual void communityGradeProviderDidSelectGrade(CommunityGradeProvider& provider,
                                                    const std::string& gradeName) = 0;
};

class CommunityGradeProvider : public UITableViewDataSource, public UITableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "CommunityGradeCell";
  static constexpr CGFloat kRowHeight = 35;
  static constexpr CGFloat kFontSize = 14;

  // The names of the shared community grade list.
  CommunityGradeProvider();
  explicit CommunityGradeProvider(std::vector<std::string> allGrades);

  std::int64_t selectedGradeID() const { return selectedGradeID_; }
  void setSelectedGradeID(std::int64_t gradeID) { selectedGradeID_ = gradeID; }
  const std::vector<std::string>& allGrades() const { return allGrades_; }
  void setDelegate(const std::shared_ptr<CommunityGradeProviderDelegate>& delegate) { delegate_ = delegate; }

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

 private:
  std::vector<std::string> allGrades_;
  std::int64_t selectedGradeID_ = -1;
  std::weak_ptr<CommunityGradeProviderDelegate> delegate_;
};

}  // namespace kelvo
