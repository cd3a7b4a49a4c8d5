/*
 * Builder and tap handling for the asker's currency hint. The row is 229 high with a 160-high
 * content area. It holds a picture and a two-line text, and a tap on either logs an event and
 * opens the introduction page through the command dispatcher.
 */
#include "question/hints/NoneAnswerPibbetCell.h"

#include "analytics/KXUMSAgent.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/command/KXCommandDistribution.h"

namespace kelvo {

void NoneAnswerPibbetCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<NoneAnswerPibbetCell>(CGRectMake(0, 0, 320, kHeight));
    buildBase(cell, kHeight, 160, true);
    // x 127 plus half of the 36 width is 145, the middle of the 290-wide content area.
    cell->imageViewPibbet = UIImageView::create(CGRectMake(127, 25, 36, 54));
    cell->imageViewPibbet->setImage(UIImage::imageNamed("image_pibbets_icon_three32x36"));
    cell->viewContent->addSubview(cell->imageViewPibbet);
    cell->label = addLabel(cell->viewContent, CGRectMake(15, 95, 260, 44), kText, 14);
    cell->label->setNumberOfLines(2);
    cell->label->setTextAlignment(NSTextAlignment::Center);
    // Each view gets its own recognizer, since one recognizer attaches to one view.
    for (const std::shared_ptr<UIView>& view :
         {std::static_pointer_cast<UIView>(cell->imageViewPibbet), std::static_pointer_cast<UIView>(cell->label)}) {
      auto tap = UITapGestureRecognizer::create();
      addScreenAction(*tap, cell, &NoneAnswerPibbetCell::onTap);
      // UIKit image views and labels ignore touches unless user interaction is turned on.
      view->setUserInteractionEnabled(true);
      view->addGestureRecognizer(tap);
    }
    cell->awakeFromNib();
    return {cell};
  });
  // Registers "onTap:" by name, as the guide overlay does for its tap action.
  nameScreenActions("NoneAnswerPibbetCell", screenAction("onTap:", &NoneAnswerPibbetCell::onTap));
}

NoneAnswerPibbetCell::~NoneAnswerPibbetCell() = default;

std::string NoneAnswerPibbetCell::introductionCommand() {
  // A Switch command naming the web browser screen, with JSON args. The url is the configured site
  // address plus "/jst/pibbetIntro", read on each call.
  return "KXCommand://Switch?className=WapBrowserViewController&type=0&args={\"key_web_url\":\"" +
         ServerConfig::shared()->siteURL() + "/jst/pibbetIntro\",\"key_web_title\":\"Pibbet介绍\"}";
}

void NoneAnswerPibbetCell::onTap(UIGestureRecognizer& recognizer) {
  (void)recognizer;
  KXUMSAgent::getInstance()->logEvent("1328", "1328");
  // Logs first, then hands the command to the dispatcher.
  KXCommandDistribution::getInstance()->openURLString(introductionCommand());
}

}  // namespace kelvo
