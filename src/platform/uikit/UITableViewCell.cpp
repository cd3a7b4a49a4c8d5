#include "platform/uikit/UITableViewCell.h"

#include <algorithm>
#include <utility>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {

namespace {

constexpr CGFloat kMargin = 15;
// The room the editing control takes at the leading edge.
constexpr CGFloat kEditingControlWidth = 38;
// The gap between the title and the detail of the Value1 and Value2 styles.
constexpr CGFloat kLabelGap = 6;
// The width of the Value2 style's title column.
constexpr CGFloat kValue2TitleWidth = 67;

CGFloat accessoryWidth(UITableViewCellAccessoryType type) {
  switch (type) {
    case UITableViewCellAccessoryType::None: return 0;
    case UITableViewCellAccessoryType::DisclosureIndicator: return 33;
    case UITableViewCellAccessoryType::Checkmark: return 39;
    case UITableViewCellAccessoryType::DetailButton: return 48;
    case UITableViewCellAccessoryType::DetailDisclosureButton: return 67;
  }
  return 0;
}

std::shared_ptr<UILabel> makeLabel(const UIFont& font, UIColor color) {
  auto label = UILabel::create();
  label->setFont(font);
  label->setTextColor(color);
  label->setBackgroundColor(std::nullopt);
  return label;
}

}  // namespace

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

UITableViewCell::~UITableViewCell() = default;

void UITableViewCell::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::whiteColor());
  contentView_ = UITableViewCellContentView::create(bounds());
  contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  addSubview(contentView_);

  const UIColor detailGray = UIColor::colorWithWhite(0.56, 1);
  switch (style_) {
    case UITableViewCellStyle::Default:
      textLabel_ = makeLabel(UIFont::systemFontOfSize(17), UIColor::blackColor());
      break;
    case UITableViewCellStyle::Value1:
      textLabel_ = makeLabel(UIFont::systemFontOfSize(17), UIColor::blackColor());
      detailTextLabel_ = makeLabel(UIFont::systemFontOfSize(17), detailGray);
      detailTextLabel_->setTextAlignment(NSTextAlignment::Right);
      break;
    case UITableViewCellStyle::Value2:
      textLabel_ = makeLabel(UIFont::boldSystemFontOfSize(12), UIColor::colorWithRed(0, 122.0 / 255, 1, 1));
      textLabel_->setTextAlignment(NSTextAlignment::Right);
      detailTextLabel_ = makeLabel(UIFont::systemFontOfSize(15), UIColor::blackColor());
      break;
    case UITableViewCellStyle::Subtitle:
      textLabel_ = makeLabel(UIFont::systemFontOfSize(17), UIColor::blackColor());
      detailTextLabel_ = makeLabel(UIFont::systemFontOfSize(12), UIColor::blackColor());
      break;
  }
  contentView_->addSubview(textLabel_);
  if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
}

std::shared_ptr<UIImageView> UITableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = UIImageView::create();
    contentView_->insertSubview(imageView_, 0);
    setNeedsLayout();
  }
  return imageView_;
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
  if (accessoryType_ == type) return;
  accessoryType_ = type;
  setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  showSelectionState();
}

void UITableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  showSelectionState();
}

void UITableViewCell::setEditing(bool editing, bool) {
  if (editing_ == editing) return;
  editing_ = editing;
  setNeedsLayout();
}

void UITableViewCell::prepareForReuse() {
  selected_ = false;
  highlighted_ = false;
  editing_ = false;
  showSelectionState();
  setNeedsLayout();
}

void UITableViewCell::showSelectionState() {
  const bool shown = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyle::None;
  textLabel_->setHighlighted(shown);
  if (detailTextLabel_) detailTextLabel_->setHighlighted(shown);
  if (imageView_) imageView_->setHighlighted(shown);
}

void UITableViewCell::layoutSubviews() {
  UIView::layoutSubviews();
  const CGRect b = bounds();
  const CGFloat leading = editing_ ? kEditingControlWidth : 0;
  const CGFloat contentWidth = std::max<CGFloat>(0, b.size.width - leading - accessoryWidth(accessoryType_));
  contentView_->setFrame(CGRectMake(leading, 0, contentWidth, b.size.height));
  const CGFloat height = b.size.height;

  CGFloat textX = kMargin;
  if (imageView_ && imageView_->image()) {
    CGSize size = imageView_->image()->size();
    size.height = std::min(size.height, height);
    imageView_->setFrame(CGRectMake(kMargin, (height - size.height) / 2, size.width, size.height));
    textX = kMargin + size.width + kMargin;
  } else if (imageView_) {
    imageView_->setFrame(CGRectZero);
  }
  const CGFloat textRight = std::max(textX, contentWidth - kMargin);
  const CGFloat available = textRight - textX;

  switch (style_) {
    case UITableViewCellStyle::Default:
      textLabel_->setFrame(CGRectMake(textX, 0, available, height));
      break;
    case UITableViewCellStyle::Subtitle: {
      const CGFloat titleHeight = textLabel_->sizeThatFits({available, height}).height;
      const CGFloat detailHeight = detailTextLabel_->sizeThatFits({available, height}).height;
      const CGFloat top = std::max<CGFloat>(0, (height - titleHeight - detailHeight) / 2);
      textLabel_->setFrame(CGRectMake(textX, top, available, titleHeight));
      detailTextLabel_->setFrame(CGRectMake(textX, top + titleHeight, available, detailHeight));
      break;
    }
    case UITableViewCellStyle::Value1: {
      const CGFloat detailWidth = std::min(available, detailTextLabel_->sizeThatFits({available, height}).width);
      detailTextLabel_->setFrame(CGRectMake(textRight - detailWidth, 0, detailWidth, height));
      textLabel_->setFrame(
          CGRectMake(textX, 0, std::max<CGFloat>(0, available - detailWidth - kLabelGap), height));
      break;
    }
    case UITableViewCellStyle::Value2: {
      const CGFloat titleWidth = std::min(available, kValue2TitleWidth);
      textLabel_->setFrame(CGRectMake(textX, 0, titleWidth, height));
      const CGFloat detailX = textX + titleWidth + kLabelGap;
      detailTextLabel_->setFrame(CGRectMake(detailX, 0, std::max<CGFloat>(0, textRight - detailX), height));
      break;
    }
  }
}

void UITableViewCell::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  const auto table = std::dynamic_pointer_cast<UITableView>(superview());
  if (!context || !table || table->separatorStyle() != UITableViewCellSeparatorStyle::SingleLine) return;
  const UIColor c = table->separatorColor();
  const CGFloat hairline = 1 / context->scale();
  context->setFillColor({c.red(), c.green(), c.blue(), c.alpha()});
  context->fillRect(CGRectMake(rect.origin.x + 15, CGRectGetMaxY(rect) - hairline, rect.size.width - 15, hairline));
}

}  // namespace kelvo
