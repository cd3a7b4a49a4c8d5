// The practice screen's grade drop-down: a button titled with the prompt or
// the chosen grade, an arrow, and a list of the grades 5 to 9 that unrolls
// under the button. While the list is open the button is disabled, so the
// list closes only by choosing a row or by resetState. A chosen row retitles
// the button at once and is reported once the list has closed. From the
// interface file "PracticeGradeSelectView"; the delegate is held weakly.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class PracticeGradeSelectView;
class UIButton;
class UIControl;
class UIImageView;

class PracticeGradeSelectViewDelegate {
 public:
  virtual ~PracticeGradeSelectViewDelegate() = default;
  // `grade` 5 to 9.
  virtual void practiceGradeSelectViewSelectedGrade(PracticeGradeSelectView& view, std::int64_t grade) = 0;
  virtual void practiceGradeSelectViewButtonTouched(PracticeGradeSelectView& view) = 0;
};

class PracticeGradeSelectView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
 public:
  static constexpr const char* kName = "PracticeGradeSelectView";
  static constexpr const char* kCellIdentifier = "Grade_Cell";
  static constexpr const char* kPrompt = "请选择年级";
  static constexpr const char* kRollDown = "rollDown";
  static constexpr const char* kRollUp = "rollUp";
  static constexpr CGFloat kListHeight = 200;
  static constexpr CGFloat kRowHeight = 40;
  static constexpr double kRollSeconds = 0.3;
  static constexpr std::int64_t kFirstGrade = 5;
  static constexpr std::int64_t kLastGrade = 9;

  static void registerNib();
  ~PracticeGradeSelectView() override;

  // "五年级" to "九年级": row r stands for grade r + 5.
  static const std::vector<std::string>& gradeNames();

  void awakeFromNib();
  // The prompt, the list closed at once, the button enabled.
  void resetState();
  void buttonPressed(UIControl& sender);
  void rollUpAnimated(bool animated);
  void rollDownAnimated(bool animated);
  // 5 to 9 retitle the button; anything else changes nothing.
  void setGrade(std::int64_t grade);

  bool isRollUp() const { return isRollUp_; }
  const std::vector<std::string>& mGradeList() const { return gradeList_; }
  std::shared_ptr<PracticeGradeSelectViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PracticeGradeSelectViewDelegate>& delegate) { delegate_ = delegate; }

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // Outlets.
  std::shared_ptr<UIButton> button;
  std::shared_ptr<UITableView> tableView;
  std::shared_ptr<UIImageView> imageViewArrow, imageViewBackground;

 private:
  void setHeight(const std::shared_ptr<UIView>& view, CGFloat height);
  void setOwnHeight(CGFloat height);

  std::vector<std::string> gradeList_;
  bool isRollUp_ = true;
  std::weak_ptr<PracticeGradeSelectViewDelegate> delegate_;
};

}  // namespace kelvo
