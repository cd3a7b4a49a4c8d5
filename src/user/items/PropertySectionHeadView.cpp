/*
 * Builds the section header in code (a grey bar with a bold title label) and registers it.
 * headFromNib loads a fresh header on each call, and awakeFromNib forces its height to kHeight, so
 * the built 44 becomes 50 and matches getHeight. setTitle keeps the text and shows it when the
 * label exists.
 */
#include "user/items/PropertySectionHeadView.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

NibObjects buildSectionHead(const std::shared_ptr<KVCObject>&) {
  auto head = PropertySectionHeadView::create(CGRectMake(0, 0, 320, 44));
  head->setBackgroundColor(UIColor::colorWithRed(0.96, 0.96, 0.96, 1));
  auto title = UILabel::create(CGRectMake(15, 20, 290, 22));
  title->setFont(UIFont::boldSystemFontOfSize(15));
  title->setTextColor(UIColor::colorWithRed(0.3, 0.3, 0.3, 1));
  head->addSubview(title);
  head->titleLabel = title;
  // The builder calls awakeFromNib itself; without this call the header would stay 44 high while
  // the table reserves 50.
  head->awakeFromNib();
  return {head};
}

}  // namespace

void PropertySectionHeadView::registerNib() { UINib::registerBuilder(kNibName, buildSectionHead); }

std::shared_ptr<PropertySectionHeadView> PropertySectionHeadView::headFromNib() {
  const auto objects = loadNibNamed(kNibName, nullptr);
  // Null when the file yields nothing or its first object is of another type.
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<PropertySectionHeadView>(objects.front());
}

void PropertySectionHeadView::awakeFromNib() {
  CGRect rect = frame();
  rect.size.height = kHeight;
  setFrame(rect);
}

void PropertySectionHeadView::setTitle(const std::string& title) {
  // The text is kept even when there is no label to show it.
  textTitle = title;
  if (titleLabel) titleLabel->setText(title);
}

}  // namespace kelvo
