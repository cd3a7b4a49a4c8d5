// The grade and subject picker of the asking screen: a drop-down panel of the
// catalogue's seven grades (buttons tagged 1000 to 1006, button 999 + n for
// grade id n) that slides in the chosen grade's subjects; picking one tells
// the delegate and closes the panel. It remembers the last pick
// (forwardSubject), which the asking screen keeps in its draft. Built with
// its parts by create() (the asking screen's interface); held by that
// screen's view tree. Main thread; every animation lasts 0.2 s.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class ChooseView;
class Subject;
class SubjectService;
class UIButton;
class UIControl;
class UIImageView;
class UIGestureRecognizer;
class UITapGestureRecognizer;

class ChooseViewDelegate {
 public:
  virtual ~ChooseViewDelegate() = default;
  // Optional: without it a pick leaves the panel open.
  virtual bool respondsToChooseViewWithSubject() const { return false; }
  virtual void chooseView(ChooseView& view, const std::shared_ptr<Subject>& subject) {
    (void)view;
    (void)subject;
  }
};

class ChooseView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  static constexpr std::int64_t kNoGradeTag = 999;
  static constexpr std::int64_t kFirstGradeTag = 1000;
  static constexpr int kGradeCount = 7;
  static constexpr CGFloat kRowHeight = 40;
  static constexpr double kAnimationSeconds = 0.2;
  static constexpr const char* kNoSubjectTitle = "请选择年级和学科";

  // The panel with its parts laid out over the whole screen, grade buttons
  // titled from `catalogue` (the shared catalogue when null) in order.
  static std::shared_ptr<ChooseView> create(std::shared_ptr<SubjectService> catalogue = nullptr);

  // Prepares the panel once: rectangles, grade actions, the catalogue.
  void setViewData();
  // Opens the panel over the view of the delegate (a screen); a forward subject opens its
  // grade's subject list at once when its grade has a button.
  void showWithSubject(const std::shared_ptr<Subject>& subject);

  const std::shared_ptr<Subject>& forwardSubject() const { return forwardSubject_; }
  void setForwardSubject(std::shared_ptr<Subject> subject) { forwardSubject_ = std::move(subject); }
  void setDelegate(const std::shared_ptr<ChooseViewDelegate>& delegate) { delegate_ = delegate; }

  // Closes the panel.
  void back();
  // The picker's tap: closes when the tap, located in the recogniser's
  // view, lies outside the title and the panel.
  void disMiss(UIGestureRecognizer& recognizer);

  std::int64_t chooseTag() const { return chooseTag_; }
  const std::vector<std::shared_ptr<Subject>>& subjectArr() const { return subjectArr_; }
  const std::shared_ptr<UIView>& alphaView() const { return alphaView_; }
  const std::shared_ptr<UIView>& titleView() const { return titleView_; }
  const std::shared_ptr<UIButton>& titleButton() const { return titleButton_; }
  const std::shared_ptr<UIImageView>& titleArrow() const { return titleArrow_; }
  const std::shared_ptr<UIView>& firstChooseView() const { return firstChooseView_; }
  const std::shared_ptr<UIView>& gradesView() const { return gradesView_; }
  const std::shared_ptr<UIView>& greenBar() const { return greenBar_; }
  const std::shared_ptr<UIView>& coursesView() const { return coursesView_; }
  const std::shared_ptr<UITableView>& myTableView() const { return myTableView_; }
  std::shared_ptr<UIButton> gradeButton(std::int64_t tag) const;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

 private:
  void firstChoose(UIControl& button);
  void showSecondView(std::int64_t tag);
  void secondChoose(UIControl& button);
  void disMissAni();
  void updateArrow();
  void setGradeActions(bool second);

  std::shared_ptr<SubjectService> catalogue_;
  std::map<std::string, std::vector<std::shared_ptr<Subject>>> categories_;
  std::vector<std::shared_ptr<Subject>> subjectArr_;
  std::int64_t chooseTag_ = kNoGradeTag;
  std::shared_ptr<Subject> forwardSubject_;
  std::weak_ptr<ChooseViewDelegate> delegate_;
  CGRect firstOriginRect_{}, firstChangeRect_{};
  CGRect gradesOriginRect_{}, gradesChangeRect_{};
  CGRect courseOriginRect_{}, courseChangeRect_{};

  std::shared_ptr<UIView> alphaView_;
  std::shared_ptr<UIView> titleView_;
  std::shared_ptr<UIButton> titleButton_;
  std::shared_ptr<UIImageView> titleArrow_;
  std::shared_ptr<UIView> firstChooseView_;
  std::shared_ptr<UIView> gradesView_;
  std::shared_ptr<UIView> greenBar_;
  std::shared_ptr<UIView> coursesView_;
  std::shared_ptr<UITableView> myTableView_;
  std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
};

}  // namespace kelvo
