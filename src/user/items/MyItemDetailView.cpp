/*
 * Builds and runs the owned-item popup. buildBackdrop dims the whole view, hangs one tap
 * recognizer on it and centres a white panel; buildBaseLook adds a picture, a name and a close
 * button to that panel. itemDetailViewWithItem picks the interface file by the item's dynamic
 * type, loads it and passes the item to setDetailViewWithItem, which fills name and picture and
 * starts the fade-in. A tap outside the panel and the close button both lead to fadeOut, which
 * fades to transparent and only then removes the view from its superview.
 */
#include "user/items/MyItemDetailView.h"

#include <string>

#include "kit/image/KXImageView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "user/model/EntityItem.h"
#include "user/model/PropertyItem.h"

namespace kelvo {

std::shared_ptr<UIView> MyItemDetailView::buildBackdrop(const std::shared_ptr<MyItemDetailView>& view, CGFloat width,
                                                       CGFloat height) {
  // Example: a 320×568 view with a 260×250 panel puts the panel's origin at ((320 − 260) / 2, (568
  // − 250) / 2) = (30, 159).
  const CGRect bounds = view->bounds();
  // Black at half alpha dims whatever lies behind the popup.
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  auto tap = std::make_shared<UITapGestureRecognizer>();
  // The recognizer covers the whole popup, panel included; onTapBackground is what ignores taps
  // that land on the panel.
  addScreenAction(*tap, view, &MyItemDetailView::onTapBackground);
  view->addGestureRecognizer(tap);
  auto content = UIView::create(
      CGRectMake((bounds.size.width - width) / 2, (bounds.size.height - height) / 2, width, height));
  content->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(content);
  // contentView is the panel that onTapBackground tests taps against and that
  // setDetailViewWithItem rounds.
  view->contentView = content;
  return content;
}

void MyItemDetailView::buildBaseLook(const std::shared_ptr<MyItemDetailView>& view) {
  const CGFloat width = 260;
  const CGFloat height = 250;
  auto content = buildBackdrop(view, width, height);

  // A 120-wide picture centred on the 260 panel starts at x = (260 − 120) / 2 = 70.
  auto picture = KXImageView::create(CGRectMake((width - 120) / 2, 30, 120, 120));
  content->addSubview(picture);
  view->imageViewItem = picture;
  auto name = UILabel::create(CGRectMake(20, 165, width - 40, 22));
  name->setFont(UIFont::boldSystemFontOfSize(16));
  name->setTextAlignment(NSTextAlignment::Center);
  content->addSubview(name);
  view->labelItemName = name;
  auto close = UIButton::create(CGRectMake(20, 200, width - 40, 36));
  close->setTitle("关闭", UIControlStateNormal);
  close->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  addScreenAction(*close, view, &MyItemDetailView::onClickClose, UIControlEventTouchUpInside);
  content->addSubview(close);
}

std::shared_ptr<MyItemDetailView> MyItemDetailView::itemDetailViewWithItem(const std::shared_ptr<BaseItem>& item) {
  // A virtual item is tested first; an item that is neither kind leaves nib null.
  const char* nib = std::dynamic_pointer_cast<PropertyItem>(item)  ? kPropertyNib
                    : std::dynamic_pointer_cast<EntityItem>(item) ? kEntityNib
                                                                  : nullptr;
  // An unregistered file answers null instead of attempting a load.
  if (!nib || !UINib::isRegistered(nib)) return nullptr;
  const auto objects = loadNibNamed(nib, nullptr);
  // Only the first object counts; if it is not a MyItemDetailView the answer is null and nothing
  // is filled.
  auto view = objects.empty() ? nullptr : std::dynamic_pointer_cast<MyItemDetailView>(objects.front());
  if (view) view->setDetailViewWithItem(item);
  return view;
}

void MyItemDetailView::setDetailViewWithItem(const std::shared_ptr<BaseItem>& item) {
  baseItem = item;
  if (contentView) contentView->layer()->setCornerRadius(5);
  if (item && labelItemName) labelItemName->setText(item->itemName);
  if (imageViewItem) {
    if (auto property = std::dynamic_pointer_cast<PropertyItem>(item)) {
      // The picture name is built from type and id, e.g. type 3 and id 1 give "detail_3_1", looked
      // up in kPictureFolder.
      imageViewItem->setItemImageWithImageName(
          "detail_" + std::to_string(property->itemTypeId) + "_" + std::to_string(property->itemId), nullptr,
          kPictureFolder);
    } else if (auto entity = std::dynamic_pointer_cast<EntityItem>(item)) {
      imageViewItem->loadImageFromURL(entity->imgUrlBig, UIImage::imageNamed(kEntityPicturePlaceholder), false);
    }
  }
  // Alpha starts at 0 so the animation runs from invisible to opaque.
  setAlpha(0);
  // The block holds a weak reference, so a popup released during the animation is not kept alive
  // by it.
  std::weak_ptr<MyItemDetailView> weak = std::static_pointer_cast<MyItemDetailView>(shared_from_this());
  UIView::animateWithDuration(kFadeSeconds, [weak] {
    if (auto self = weak.lock()) self->setAlpha(1);
  });
}

void MyItemDetailView::onTapBackground(UITapGestureRecognizer& recognizer) {
  // Taps on the panel itself leave the popup open.
  if (contentView && CGRectContainsPoint(contentView->bounds(), recognizer.locationInView(contentView))) return;
  fadeOut();
}

void MyItemDetailView::onClickClose(UIControl&) { fadeOut(); }

void MyItemDetailView::fadeOut() {
  std::weak_ptr<MyItemDetailView> weak = std::static_pointer_cast<MyItemDetailView>(shared_from_this());
  // Removal waits for the completion block, so the view stays on screen until the fade has
  // finished.
  UIView::animateWithDuration(
      kFadeSeconds,
      [weak] {
        if (auto self = weak.lock()) self->setAlpha(0);
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
      });
}

}  // namespace kelvo
