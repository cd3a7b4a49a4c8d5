/*
 * Builds one ticker line and fills it. The registered builder makes the view in code: a 24-point
 * cream strip as wide as the screen, holding a 12-point label inset 10 points on each side, which
 * is wired as labelMsg. viewInstance loads it through the nib registry and returns null when there
 * is no object or when the first object is another class. setShopMsg picks one of three sentence
 * templates at random and colours the user and goods names apart from the fixed words.
 */
#include "shell/hall/ShopMsgSingleView.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Random.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "user/model/ShopScrollMsg.h"

namespace kelvo {
namespace {

NibObjects buildLine(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto view = ShopMsgSingleView::create(CGRectMake(0, 0, w, 24));
  view->setBackgroundColor(UIColor::colorWithRed(1, 0.97, 0.9, 1));
  auto label = UILabel::create(CGRectMake(10, 0, w - 20, 24));
  label->setFont(UIFont::systemFontOfSize(12));
  // Flexible width keeps the 10-point insets if the line is resized.
  label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  view->addSubview(label);
  view->labelMsg = label;
  return {view};
}

}  // namespace

void ShopMsgSingleView::registerNib() { UINib::registerBuilder(kNibName, buildLine); }

std::shared_ptr<ShopMsgSingleView> ShopMsgSingleView::viewInstance() {
  const auto objects = loadNibNamed(kNibName, nullptr);
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<ShopMsgSingleView>(objects.front());
}

void ShopMsgSingleView::setShopMsg(const std::shared_ptr<ShopScrollMsg>& msg) {
  msg_ = msg;
  // The message is stored even when it or the label is null; in that case the label's text is left
  // as it was.
  if (!msg || !labelMsg) return;
  const UIColor fixed = UIColor::colorWithRed(177 / 255.0, 113 / 255.0, 74 / 255.0, 1);
  // The names in a deeper shade of the store's orange, which reads on the
  // ticker's cream (3.9:1 where the lighter orange gave 2.6:1).
  const UIColor name = UIColor::colorWithRed(214 / 255.0, 84 / 255.0, 20 / 255.0, 1);
  // (text, is a name) in order.
  std::vector<std::pair<std::string, bool>> parts;
  // The remainder is 0, 1 or 2, and 2 falls to the default template.
  switch (arc4random() % 3) {
    case 0:
      parts = {{"恭喜", false}, {msg->userName, true}, {"成功兑换了", false}, {msg->shopGoodsName, true}};
      break;
    case 1:
      parts = {{msg->userName, true}, {"答题迅猛，轻松兑换到", false}, {msg->shopGoodsName, true}};
      break;
    default:
      parts = {{msg->userName, true}, {"在商城买买买，兑换到了", false}, {msg->shopGoodsName, true}};
      break;
  }
  NSAttributedString text;
  for (const auto& [part, isName] : parts) {
    NSTextAttributes attributes;
    attributes.foregroundColor = isName ? name : fixed;
    // Every run takes the label's own font, so only the colour sets the names apart.
    attributes.font = labelMsg->font();
    text.appendAttributedString(NSAttributedString(part, attributes));
  }
  labelMsg->setAttributedText(std::move(text));
}

}  // namespace kelvo
