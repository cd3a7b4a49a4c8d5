#include "kit/view/TitledListInterface.h"

#include "foundation/style/ColorStyle.h"
#include "kit/control/KXTableView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {

TitledListInterface TitledListInterface::make(CGFloat titleBarHeight, CGFloat tipsTop) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  TitledListInterface list;
  list.root = UIView::create(bounds);
  list.root->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  list.titleBar = UIView::create(CGRectMake(0, 0, w, titleBarHeight));
  // The readable green: the white title stands out on it.
  list.titleBar->setBackgroundColor(ColorStyle::readableGreenColor());
  list.root->addSubview(list.titleBar);
  list.back = UIButton::create(CGRectMake(5, 27, 60, 30));
  list.back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  list.titleBar->addSubview(list.back);
  list.title = UILabel::create(CGRectMake(70, 20, w - 140, 44));
  list.title->setTextAlignment(NSTextAlignment::Center);
  list.title->setFont(UIFont::boldSystemFontOfSize(18));
  list.title->setTextColor(UIColor::whiteColor());
  list.titleBar->addSubview(list.title);

  list.content = UIView::create(CGRectMake(0, titleBarHeight, w, bounds.size.height - titleBarHeight));
  list.content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  list.root->addSubview(list.content);
  list.table = KXTableView::create(list.content->bounds());
  list.table->setBackgroundColor(UIColor::clearColor());
  list.table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  list.table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  list.content->addSubview(list.table);
  list.tips = UIView::create(CGRectMake(0, tipsTop, w, 120));
  list.tips->setHidden(true);
  list.content->addSubview(list.tips);
  list.tipImage = UIImageView::create(CGRectMake((w - 60) / 2, 0, 60, 60));
  list.tipImage->setImage(UIImage::imageNamed("image_answer_num_bg"));
  list.tips->addSubview(list.tipImage);
  list.tipLabel = UILabel::create(CGRectMake(20, 70, w - 40, 40));
  list.tipLabel->setTextAlignment(NSTextAlignment::Center);
  list.tipLabel->setNumberOfLines(2);
  list.tipLabel->setFont(UIFont::systemFontOfSize(14));
  list.tipLabel->setTextColor(UIColor::grayColor());
  list.tips->addSubview(list.tipLabel);
  return list;
}

}  // namespace kelvo
