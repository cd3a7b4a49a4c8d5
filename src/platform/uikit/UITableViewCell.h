// One row of a table view: a content view holding the text label, the
// detail label (by style) and the image view, an accessory, and the
// selected, highlighted and editing states the table sets. Cells are reused:
// the table keeps cells that scrolled out by reuse identifier and hands them
// out again, after prepareForReuse.
// Made by the table's data source (or by a registered class or interface
// file); held by the table while visible or waiting for reuse. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImageView;
class UILabel;

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellEditingStyle { None, Delete, Insert };

// The cell's content view. Its own class, named as the platform names it:
// touch handlers tell a touch on a row from one elsewhere by that name.
class UITableViewCellContentView : public UIView {
 public:
  static std::shared_ptr<UITableViewCellContentView> create(CGRect frame) {
    return make<UITableViewCellContentView>(frame);
  }
};

class UITableViewCell : public UIView {
 public:
  static constexpr CGFloat kDefaultWidth = 320;
  static constexpr CGFloat kDefaultHeight = 44;

  // Use create() / make<T>(frame, style, reuseIdentifier); a subclass takes
  // the same two arguments to its constructor.
  explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                           std::string reuseIdentifier = {});
  ~UITableViewCell() override;

  // A cell of `style`, 320 x 44 until its table places it.
  static std::shared_ptr<UITableViewCell> create(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    return make<UITableViewCell>(CGRectMake(0, 0, kDefaultWidth, kDefaultHeight), style, reuseIdentifier);
  }

  UITableViewCellStyle style() const { return style_; }
  // Empty: the cell is not reused.
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  // Subviews a cell adds go into the content view. It spans the cell less
  // the accessory (and the delete control while editing).
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }
  // Null for the Default style, which has no detail.
  const std::shared_ptr<UILabel>& detailTextLabel() const { return detailTextLabel_; }
  // Made in the content view on first use; it takes room only with an image.
  std::shared_ptr<UIImageView> imageView();

  UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(UITableViewCellAccessoryType type);
  // Default by default. With None the cell still selects; it only does not
  // show it (its labels are not highlighted).
  UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }

  // The table calls these as rows are touched and selected; overrides call
  // the base.
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);

  // Called when the table hands the cell out again; the base clears the
  // selected, highlighted and editing states. Overrides call the base.
  virtual void prepareForReuse();

  // Lays out the content view and, by style, the labels and image: 15-point
  // margins, the image (at its size) first, then the text.
  void layoutSubviews() override;
  // In a table with single-line separators, a hairline of the table's
  // separator colour along the bottom, 15 points in from the left.
  void drawRect(CGRect rect) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  friend class UITableView;
  void showSelectionState();

  UITableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  std::shared_ptr<UIImageView> imageView_;
  UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryType::None;
  UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
};

}  // namespace kelvo
