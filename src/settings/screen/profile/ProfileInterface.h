// What the personal information screens share: the title bar with its back
// button over a content area, the list rows' background pictures (top,
// middle, bottom, or one picture for a single row), the row cell of a
// background picture that highlights with the cell and a name (and value)
// label, and the search of the navigation stack for the screen to return
// to. Stateless; main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class UIButton;
class UIImageView;
class UILabel;
class UITableView;
class UIView;

namespace ProfileInterface {

inline constexpr CGFloat kBarHeight = 64;
inline constexpr CGFloat kRowHeight = 44;

struct Frame {
  std::shared_ptr<UIView> view;
  std::shared_ptr<UILabel> title;
  std::shared_ptr<UIButton> back;
  // The area under the bar (the screens' touchView).
  std::shared_ptr<UIView> content;
};
// A full-screen view: the green bar titled `title` with a back button at
// (0, 20, 55, 44), and the content area under it.
Frame build(const std::string& title);
// A plain list without separators filling `content`.
std::shared_ptr<UITableView> makeTable(const std::shared_ptr<UIView>& content);
// A text button on the bar's right side.
std::shared_ptr<UIButton> makeBarButton(const Frame& frame, const std::string& title);

struct RowPictures {
  std::string normal;
  std::string highlighted;
};
// The pictures of row `row` of `count`: the first row's top picture, the
// last row's bottom picture, the middle picture between; with
// `singleButton` a list of exactly one row takes "button_setting.png".
RowPictures rowPictures(std::size_t row, std::size_t count, bool singleButton);
void setRowPictures(UIImageView& view, const RowPictures& pictures);

// A row of these lists: a stretched background picture that is highlighted
// with the cell, a name label on the left and an optional value label on
// the right. Loaded from its own interface file (the subclasses register
// theirs).
class RowCell : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  void setHighlighted(bool highlighted, bool animated = false) override;

  const std::shared_ptr<UIImageView>& background() const { return background_; }
  const std::shared_ptr<UILabel>& name() const { return name_; }
  // Null unless built with a value label.
  const std::shared_ptr<UILabel>& value() const { return value_; }

  template <typename C>
  static std::shared_ptr<C> build(const std::string& reuseIdentifier, bool withValue);

 private:
  void buildParts(bool withValue);

  std::shared_ptr<UIImageView> background_;
  std::shared_ptr<UILabel> name_;
  std::shared_ptr<UILabel> value_;
};

template <typename C>
std::shared_ptr<C> RowCell::build(const std::string& reuseIdentifier, bool withValue) {
  auto cell = make<C>(CGRectMake(0, 0, kDefaultWidth, kRowHeight), UITableViewCellStyle::Default, reuseIdentifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->buildParts(withValue);
  return cell;
}

// The first screen of class `C` in `from`'s navigation stack; null when
// there is none.
template <typename C>
std::shared_ptr<C> findInStack(UIViewController& from) {
  auto navigation = from.navigationController();
  if (!navigation) return nullptr;
  for (const auto& controller : navigation->viewControllers()) {
    if (auto found = std::dynamic_pointer_cast<C>(controller)) return found;
  }
  return nullptr;
}

}  // namespace ProfileInterface
}  // namespace kelvo
