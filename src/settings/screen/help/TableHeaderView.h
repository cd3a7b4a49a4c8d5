// A foldable section header: a title over a background picture and an arrow
// that turns half a turn while its section is open. A tap asks the delegate
// whether the section is open and tells it to close or open it, turning the
// arrow over 0.2 s; the delegate is told as the turn starts, so a tap during
// a turn toggles again at once. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class TableHeaderView;
class UIGestureRecognizer;
class UIImageView;
class UILabel;

class TableHeaderViewDelegate {
 public:
  virtual ~TableHeaderViewDelegate() = default;
  virtual bool tableHeaderViewIsOpen(TableHeaderView& header) = 0;
  virtual void tableHeaderViewOpenSection(TableHeaderView& header, std::int64_t section) = 0;
  virtual void tableHeaderViewCloseSection(TableHeaderView& header, std::int64_t section) = 0;
};

class TableHeaderView : public UIView {
 public:
  static constexpr double kTurnSeconds = 0.2;

  static std::shared_ptr<TableHeaderView> initWithFrame(CGRect frame, bool isOpen);

  void setTitleLabel(const std::string& title);
  // Turns the arrow back, animated, for a section the delegate folds itself.
  void closeSection();
  void handleTapGes(UIGestureRecognizer& recognizer);

  void setDelegate(const std::shared_ptr<TableHeaderViewDelegate>& delegate) { delegate_ = delegate; }
  std::int64_t section = 0;

  const std::shared_ptr<UILabel>& groundLabel() const { return groundLabel_; }
  const std::shared_ptr<UIImageView>& imageArrow() const { return imageArrow_; }

  using UIView::UIView;

 private:
  void turnArrow(bool open);

  std::shared_ptr<UILabel> groundLabel_;
  std::shared_ptr<UIImageView> imageArrow_;
  std::weak_ptr<TableHeaderViewDelegate> delegate_;
};

}  // namespace kelvo
