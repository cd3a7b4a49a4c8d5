/*
 * Runs the nickname screen, with its views built in code rather than loaded from a file.
 * handleSave reads the field and checks it with nameError against the name the user center holds
 * at that moment. If the name is valid, it shows the dimmed spinner and asks the UserService
 * singleton to rename. The reply arrives through the modifyUserNameDelegate slot: success stores
 * the server's name on the snapshot user and pops; failure shows the detail in the error label.
 * Pressing return and tapping outside the field both fold the keyboard; return also fires the save
 * button, so both paths end in handleSave.
 */
#include "settings/screen/profile/ModifyNameViewController.h"

#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "account/user/UserService.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/util/StringStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/form/LoginForm.h"
#include "settings/screen/profile/ProfileInterface.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {

// Lays out the field at y 20 (height 44), the hint at y 70 and the hidden red error label at y 94,
// each inset from the content's width.
struct ModifyNameInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto frame = ProfileInterface::build(ModifyNameViewController::kTitle);
    auto save = ProfileInterface::makeBarButton(frame, "保存");
    const CGFloat width = frame.content->bounds().size.width;
    auto field = LoginForm::makeField(CGRectMake(15, 20, width - 30, 44), "4到14个字符", false);
    field->setBackgroundColor(UIColor::whiteColor());
    frame.content->addSubview(field);
    auto hint = LoginForm::makeLabel(CGRectMake(20, 70, width - 40, 20), "昵称为4到14个字符，一个汉字算两个字符", 12);
    hint->setTextColor(LoginForm::hintGrey());
    frame.content->addSubview(hint);
    auto error = LoginForm::makeLabel(CGRectMake(20, 94, width - 40, 20), "", 13);
    error->setTextColor(UIColor::redColor());
    error->setHidden(true);
    frame.content->addSubview(error);
    auto screen = std::dynamic_pointer_cast<ModifyNameViewController>(owner);
    // When the owner is not this screen type, the views are returned without outlets or actions.
    if (!screen) return {frame.view};
    using Screen = ModifyNameViewController;
    screen->setView(frame.view);
    screen->textFieldName_ = field;
    screen->buttonSave_ = save;
    screen->buttonBack_ = frame.back;
    screen->labelError_ = error;
    field->setDelegate(screen);
    // Return ends editing and runs textFieldPressReturn, which replays a tap on the save button.
    addScreenAction(*field, screen, &Screen::textFieldPressReturn, UIControlEventEditingDidEndOnExit);
    addScreenAction(*save, screen, &Screen::handleSave, UIControlEventTouchUpInside);
    addScreenAction(*frame.back, screen, &Screen::back, UIControlEventTouchUpInside);
    return {frame.view};
  }
};

ModifyNameViewController::ModifyNameViewController() : BaseViewController(kName) {}

ModifyNameViewController::~ModifyNameViewController() {
  // tapGesture_ exists only once viewDidLoad has run, so a screen that never loaded has nothing to
  // stop.
  if (tapGesture_) tapGesture_->stopObserving();
}

void ModifyNameViewController::registerClass() {
  UINib::registerBuilder(kName, &ModifyNameInterfaceBuilder::build);
  ScreenTable::define<ModifyNameViewController, BaseViewController>(kName);
  nameScreenActions("ModifyNameViewController", screenAction("handleTap:", &ModifyNameViewController::handleTap),
                    screenAction("textFieldPressReturn:", &ModifyNameViewController::textFieldPressReturn),
                    screenAction("handleSave:", &ModifyNameViewController::handleSave),
                    screenAction("back:", &ModifyNameViewController::back));
}

void ModifyNameViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<ModifyNameViewController>();
  // Snapshot of the signed-in user; a rename that succeeds later is written onto this object.
  // Without a user, the field starts empty.
  myUser_ = UserCenter::myUserCenter()->myUser();
  userName_ = myUser_ ? myUser_->username() : std::string();
  errorStr_.clear();
  textFieldName_->setText(userName_);
  labelError_->setHidden(true);
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack_, *this);
  // The service holds a single delegate slot. It is claimed here, and claimed again in handleSave
  // just before the request, so the reply comes to this screen even if another screen took the
  // slot in between.
  UserService::getInstance()->modifyUserNameDelegate = std::static_pointer_cast<ModifyUserNameDelegate>(self);
  tapGesture_ = KeyboardFoldTap::create({view()}, self, &ModifyNameViewController::handleTap);
  tapGesture_->startObserving();
  loadingView_ = LoadingView::loadingViewOnDelegate(std::static_pointer_cast<LoadingViewDelegate>(self),
                                                    LoadingView::kStyleDimmedSpinner);
}

void ModifyNameViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  textFieldName_->becomeFirstResponder();
}

// Checks run in this order: empty, then unchanged, then too short, then too long. For example,
// "abc" is 3 bytes, less than 4, so it gets kShortName; 15 ASCII letters are 15 bytes, more than
// 14, so they get kLongName. Retyping the current name reports kUnchangedName before any length
// check.
std::optional<std::string> ModifyNameViewController::nameError(const std::string& name, const std::string& current) {
  if (name.empty()) return kEmptyName;
  if (name == current) return kUnchangedName;
  const std::int64_t bytes = StringStyle::getByteLength(name);
  if (bytes < kMinNameBytes) return kShortName;
  if (bytes > kMaxNameBytes) return kLongName;
  return std::nullopt;
}

bool ModifyNameViewController::isLegalInput() {
  auto current = UserCenter::myUserCenter()->myUser();
  // Compares against the user center's user as it is now, not the snapshot taken at load.
  const auto error = nameError(userName_, current ? current->username() : std::string());
  // errorStr_ changes only on a broken rule; a valid name leaves the old text, but nothing shows
  // it then.
  if (error) errorStr_ = *error;
  return !error;
}

void ModifyNameViewController::showError() {
  labelError_->setText(errorStr_);
  labelError_->setHidden(false);
}

void ModifyNameViewController::handleSave(UIControl&) {
  textFieldName_->resignFirstResponder();
  userName_ = textFieldName_->text();
  if (!isLegalInput()) {
    showError();
    return;
  }
  // A message left from an earlier attempt is hidden before the request goes out.
  if (!labelError_->isHidden()) labelError_->setHidden(true);
  loadingView_->startShow();
  auto service = UserService::getInstance();
  service->modifyUserNameDelegate =
      std::static_pointer_cast<ModifyUserNameDelegate>(sharedFromThisAs<ModifyNameViewController>());
  service->startModifyUserName(userName_);
}

void ModifyNameViewController::didModifyUserNameSuccess(const std::string& name) {
  // The spinner goes first on both outcomes, so the screen never stays blocked after a reply.
  loadingView_->dismiss();
  KXUMSAgent::getInstance()->logEvent(kRenamedEvent, kRenamedEvent);
  // The server may have stored the name otherwise than typed: keep its word.
  if (myUser_) myUser_->setUsername(name);
  UserDefaultHandler::getInstance()->userViewController_first_create = true;
  // Pops only when the screen sits in a navigation controller.
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ModifyNameViewController::didModifyUserNameFail(const UserServiceResult& result,
                                                     const std::optional<std::string>&) {
  loadingView_->dismiss();
  // The server's reason replaces any client-side message in the same label.
  errorStr_ = LoginForm::resultDetail(result);
  showError();
}

bool ModifyNameViewController::textField(UITextField&, NSRange, const std::string& replacement) {
  // A refused replacement leaves the field untouched, and the error label stays as it was.
  if (LoginForm::refusesReplacement(replacement, true)) return false;
  // The error spoke of the name as it was; once the name changes it no
  // longer holds ("您还没有修改昵称呢" over a new name would be wrong).
  if (!labelError_->isHidden()) labelError_->setHidden(true);
  return true;
}

// Kept in step with the field, though handleSave reads the field again anyway.
void ModifyNameViewController::textFieldDidEndEditing(UITextField& field) { userName_ = field.text(); }

void ModifyNameViewController::back(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ModifyNameViewController::handleTap() { textFieldName_->resignFirstResponder(); }

void ModifyNameViewController::textFieldPressReturn(UIControl&) {
  // Folding the keyboard first ends editing, so textFieldDidEndEditing has run before the save
  // path reads the field.
  textFieldName_->resignFirstResponder();
  buttonSave_->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

}  // namespace kelvo
