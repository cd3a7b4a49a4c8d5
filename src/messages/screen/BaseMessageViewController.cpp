#include "messages/screen/BaseMessageViewController.h"

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "shell/base/TitledInterface.h"
#include "shell/base/titles/MessageLabelSetter.h"

namespace kelvo {
namespace {

constexpr CGFloat kTipsTop = 200;
constexpr CGFloat kTipsHeight = 44;

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  std::shared_ptr<UILabel> title;
  auto view = buildTitledView("", title);
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  auto tips = UIView::create(CGRectMake(0, kTipsTop, width, kTipsHeight));
  auto tipsLabel = UILabel::create(CGRectMake(0, 0, width, kTipsHeight));
  tipsLabel->setTextAlignment(NSTextAlignment::Center);
  tips->addSubview(tipsLabel);
  view->addSubview(tips);
  // Any screen that loads this file gets its view; the outlets only a list.
  if (auto list = std::dynamic_pointer_cast<BaseMessageViewController>(owner)) list->setOutlets(title, tips, tipsLabel);
  if (auto controller = std::dynamic_pointer_cast<UIViewController>(owner)) controller->setView(view);
  return {view};
}

}  // namespace

BaseMessageViewController::BaseMessageViewController(std::string nibName) : BaseViewController(std::move(nibName)) {}

void BaseMessageViewController::registerNib() { UINib::registerBuilder(kNibName, buildInterface); }

void BaseMessageViewController::setOutlets(std::shared_ptr<UILabel> labelTitle, std::shared_ptr<UIView> viewTips,
                                           std::shared_ptr<UILabel> labelTips) {
  labelTitle_ = std::move(labelTitle);
  viewTips_ = std::move(viewTips);
  labelTips_ = std::move(labelTips);
}

void BaseMessageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto setter = MessageLabelSetter::getInstance();
  if (labelTitle_) setter->setTitleText(*labelTitle_, *this);
  if (labelTips_) setter->setTipsText(*labelTips_, *this);
}

}  // namespace kelvo
