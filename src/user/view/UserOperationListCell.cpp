/*
 * Builds the menu cell in code and registers that builder under kName, so loading
 * "UserOperationListCell" by name calls buildOperationListCell; registerNib must run before the
 * first such load. Per row, setContentWithIconImage fills the cell and hides the extra picture,
 * and setOtherImage, called after it, shows one.
 */
#include "user/view/UserOperationListCell.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// The layout is fixed to the screen width: icon at x 15, title from 48 to 188, extra picture at x
// 120, and right text ending 25 from the edge. A 320 width puts the right text at 185–295.
NibObjects buildOperationListCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat h = UserOperationListCell::kHeight;
  auto cell = UIView::make<UserOperationListCell>(CGRectMake(0, 0, width, h));
  auto content = cell->contentView();
  // bgView covers the whole cell and sits first, under the other views, so its colour is the
  // pressed look.
  cell->bgView = UIView::create(CGRectMake(0, 0, width, h));
  cell->bgView->setBackgroundColor(UIColor::whiteColor());
  content->addSubview(cell->bgView);
  cell->optIconImage = UIImageView::create(CGRectMake(15, 11, 22, 22));
  content->addSubview(cell->optIconImage);
  cell->optTextLabel = UILabel::create(CGRectMake(48, 0, 140, h));
  cell->optTextLabel->setFont(UIFont::systemFontOfSize(15));
  cell->optTextLabel->setTextColor(UIColor::colorWithWhite(0.2, 1));
  content->addSubview(cell->optTextLabel);
  cell->rightImage = UIImageView::create(CGRectMake(120, 13, 16, 18));
  cell->rightImage->setHidden(true);
  content->addSubview(cell->rightImage);
  cell->optContentLabel = UILabel::create(CGRectMake(width - 135, 0, 110, h));
  cell->optContentLabel->setFont(UIFont::systemFontOfSize(13));
  cell->optContentLabel->setTextColor(UIColor::colorWithWhite(140 / 255.0, 1));
  cell->optContentLabel->setTextAlignment(NSTextAlignment::Right);
  content->addSubview(cell->optContentLabel);
  // Called as if the cell came from an interface file, so setup in awakeFromNib runs for built
  // cells too.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void UserOperationListCell::registerNib() { UINib::registerBuilder(kName, buildOperationListCell); }

void UserOperationListCell::setContentWithIconImage(const std::shared_ptr<UIImage>& icon, const std::string& title,
                                                    const std::string& content) {
  // Hidden first so a reused cell drops the previous row's picture; setOtherImage must come after
  // this call to show one.
  rightImage->setHidden(true);
  optIconImage->setImage(icon);
  optTextLabel->setText(title);
  optContentLabel->setText(content);
}

void UserOperationListCell::setOtherImage(const std::shared_ptr<UIImage>& image) {
  rightImage->setHidden(false);
  rightImage->setImage(image);
}

void UserOperationListCell::setHighlighted(bool highlighted, bool animated) {
  KXTableViewCell::setHighlighted(highlighted, animated);
  // The base runs first, then bgView is recoloured in both directions, so releasing always returns
  // to white.
  bgView->setBackgroundColor(highlighted ? UIColor::colorWithRed(0.9255, 0.9373, 0.9451, 1) : UIColor::whiteColor());
}

// Empty without a base call, so selection never changes the look.
void UserOperationListCell::setSelected(bool, bool) {}

}  // namespace kelvo
