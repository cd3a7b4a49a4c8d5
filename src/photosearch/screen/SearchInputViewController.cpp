/*
 * Builds the search input screen in code, with a centred title and a text field below it. It
 * registers the screen by name with a readLastSearchText property, so an opener that knows only
 * the name can set it through key-value coding to fill the field from user defaults.
 */
#include "photosearch/screen/SearchInputViewController.h"

#include "account/manager/UserDefaultKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextField.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

// The layout follows the main screen bounds: the 44-point title starts 20 points down, and the
// field spans the width less 12 points on each side (375 wide gives a 351-point field at x 12).
// The outlets and the view are handed over only when the owner is this screen type.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());
  auto title = UILabel::create(CGRectMake(0, 20, bounds.size.width, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setText(SearchInputViewController::kTitle);
  view->addSubview(title);
  auto field = UITextField::create(CGRectMake(12, 72, bounds.size.width - 24, 36));
  field->setPlaceholder(SearchInputViewController::kPlaceholder);
  view->addSubview(field);
  if (auto screen = std::dynamic_pointer_cast<SearchInputViewController>(owner)) {
    screen->setOutlets(title, field);
    screen->setView(view);
  }
  return {view};
}

}  // namespace

SearchInputViewController::SearchInputViewController() : BaseViewController(kName) {}

void SearchInputViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<SearchInputViewController, BaseViewController>(kName).property(
      kReadLastSearchTextKey, &SearchInputViewController::lastTextRead, &SearchInputViewController::setLastTextRead);
}

void SearchInputViewController::readLastSearchText() {
  // Loading the view first creates the field; if the field is still missing, the method returns
  // without reading.
  loadViewIfNeeded();
  if (!searchField_) return;
  // With no stored text, the field is set to an empty string.
  searchField_->setText(
      UserDefaults::standardUserDefaults()->stringForKey(UserDefaultKeys::kLastSearchInputSearchText).value_or(""));
}

}  // namespace kelvo
