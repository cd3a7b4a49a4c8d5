/*
 * Builds the empty-list note in code and registers it under "NoItemsView". updateOver loads it
 * only when first needed, keeps it in the caller's slot, and resizes, adds or removes it over the
 * list.
 */
#include "user/items/NoItemsView.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

NibObjects buildNoItems(const std::shared_ptr<KVCObject>&) {
  auto view = NoItemsView::create(CGRectMake(0, 0, 320, 400));
  view->setBackgroundColor(UIColor::whiteColor());
  auto note = UILabel::create(CGRectMake(20, 120, 280, 40));
  note->setFont(UIFont::systemFontOfSize(15));
  note->setTextColor(UIColor::grayColor());
  note->setTextAlignment(NSTextAlignment::Center);
  note->setText("你还没有道具哦，快去商城兑换吧~");
  // The flexible width lets the label follow the note's width once updateOver sizes it to the
  // list.
  note->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  view->addSubview(note);
  return {view};
}

}  // namespace

void NoItemsView::registerNib() { UINib::registerBuilder(kNibName, buildNoItems); }

void NoItemsView::updateOver(const std::shared_ptr<UIView>& list, bool empty, std::shared_ptr<UIView>& shown) {
  if (!list) return;
  if (!empty) {
    if (shown) shown->removeFromSuperview();
    shown.reset();
    return;
  }
  if (!shown) {
    const auto objects = loadNibNamed(kNibName, nullptr);
    // When the file yields nothing, `shown` stays null, so a later call tries again.
    if (objects.empty()) return;
    shown = std::dynamic_pointer_cast<UIView>(objects.front());
    if (!shown) return;
  }
  shown->setFrame(list->bounds());
  // The superview check keeps a repeated call from adding the same note twice.
  if (shown->superview() != list) list->addSubview(shown);
}

}  // namespace kelvo
