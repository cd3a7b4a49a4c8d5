#include "shell/base/titles/KXNaviView.h"

#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/titles/BackButtonSkin.h"
#include "shell/base/titles/KXNaviViewProtocol.h"

namespace kelvo {
namespace {

constexpr const char* kNibName = "KXNaviView";

NibObjects buildInterface(const std::shared_ptr<KVCObject>&) {
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  auto bar = KXNaviView::create(CGRectMake(0, 0, width, 64));
  // The client's title-bar green under a white title, as every other bar has
  // it; a background picture, when a screen sets one, lies over it.
  bar->setBackgroundColor(ColorStyle::readableGreenColor());
  auto background = UIImageView::create(bar->bounds());
  background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  bar->addSubview(background);
  auto title = UILabel::create(CGRectMake(80, 20, width - 160, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setTextColor(UIColor::whiteColor());
  title->setFont(UIFont::boldSystemFontOfSize(18));
  bar->addSubview(title);
  auto back = UIButton::create(BackButtonSkin::kTwoCharacters.frame);
  bar->addSubview(back);
  addScreenAction(*back, bar, &KXNaviView::back, UIControlEventTouchUpInside);
  bar->setOutlets(back, title, background);
  return {bar};
}

}  // namespace

void KXNaviView::registerNib() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions(kNibName, screenAction("back:", &KXNaviView::back));
}

std::shared_ptr<KXNaviView> KXNaviView::createWithTitle(const std::string& title, const std::string& backText) {
  auto objects = loadNibNamed(kNibName, nullptr);
  auto view = objects.empty() ? nullptr : std::dynamic_pointer_cast<KXNaviView>(objects.front());
  if (!view) return nullptr;
  view->setTitle(title);
  view->setBackText(backText);
  return view;
}

void KXNaviView::setOutlets(std::shared_ptr<UIButton> buttonBack, std::shared_ptr<UILabel> titleLabel,
                            std::shared_ptr<UIImageView> bgImageView) {
  buttonBack_ = std::move(buttonBack);
  titleLabel_ = std::move(titleLabel);
  bgImageView_ = std::move(bgImageView);
}

void KXNaviView::setTitle(const std::string& title) {
  if (titleLabel_) titleLabel_->setText(title);
}

void KXNaviView::setBackText(const std::string& text) {
  if (!buttonBack_) return;
  const std::size_t length = Text::utf16Length(text);
  const BackButtonSkin& skin = length <= 2   ? BackButtonSkin::kTwoCharacters
                               : length == 3 ? BackButtonSkin::kThreeCharacters
                                             : BackButtonSkin::kFourCharacters;
  skin.applyTo(*buttonBack_);
  buttonBack_->setTitle(text, UIControlStateNormal);
}

void KXNaviView::setBackgroundImage(std::shared_ptr<UIImage> image) {
  if (bgImageView_) bgImageView_->setImage(std::move(image));
}

void KXNaviView::back(UIControl& button) {
  if (auto delegate = delegate_.lock()) {
    delegate->handleEvent(kEventBack, button);
  } else if (hander_) {
    hander_(kEventBack, button);
  }
}

}  // namespace kelvo
