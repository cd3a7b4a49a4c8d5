#include "shell/base/titles/ButtonBackSetter.h"

#include "foundation/util/SharedSlot.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/BackButtonSkin.h"
#include "shell/base/titles/BundleList.h"

namespace kelvo {

ButtonBackSetter::ButtonBackSetter()
    : buttonBackTextList_(std::make_unique<Value>(readBundleDictionary("ButtonBackTextList"))) {}

ButtonBackSetter::~ButtonBackSetter() = default;

std::shared_ptr<ButtonBackSetter> ButtonBackSetter::getInstance() {
  auto& setter = sharedSlot<ButtonBackSetter>();
  if (!setter) setter.reset(new ButtonBackSetter());
  return setter;
}

void ButtonBackSetter::resetForTesting() { sharedSlot<ButtonBackSetter>().reset(); }

std::string ButtonBackSetter::backTitleFor(const UIViewController& current) const {
  auto navigation = current.navigationController();
  if (!navigation || navigation->viewControllers().size() < 2) return kDefaultTitle;
  const auto& stack = navigation->viewControllers();
  std::shared_ptr<UIViewController> below = stack[stack.size() - 2];
  if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(below)) below = tabs->selectedViewController();
  if (!below) return kDefaultTitle;
  auto found = buttonBackTextList_->find(below->className());
  return found != buttonBackTextList_->end() && found->is_string() ? found->get<std::string>() : kDefaultTitle;
}

void ButtonBackSetter::setButtonBack(UIButton& button, const UIViewController& current) {
  const std::string title = backTitleFor(current);
  button.setTitleEdgeInsets(BackButtonSkin::kTitleInsets);
  button.setTitle(title, UIControlStateNormal);
  if (ScreenTable::isKindOf(current, "DailyDetailViewController") ||
      ScreenTable::isKindOf(current, "DailyHomeViewController")) {
    return;
  }
  const std::size_t length = Text::utf16Length(title);
  const BackButtonSkin& skin = length == 2   ? BackButtonSkin::kTwoCharacters
                               : length == 3 ? BackButtonSkin::kThreeCharacters
                                             : BackButtonSkin::kFourCharacters;
  skin.applyTo(button);
  // The skins place the button in the screen's own view, under the status
  // bar; a button that sits in a title bar of its own takes the same place
  // on the screen, not 20 points lower inside the bar.
  const auto& root = current.viewIfLoaded();
  const auto holder = button.superview();
  if (root && holder && holder != root) button.setFrame(holder->convertRectFromView(skin.frame, root));
}

}  // namespace kelvo
