/*
 * Runs the school chooser: a field, a save button and a list under the field. On load it asks
 * LocationService for the schools of the caller's location and grade, with a FirstLoadView
 * covering the list until the reply comes; after a failure, the retry asks again. Typing narrows
 * the rows through SchoolFilter, and picking a row copies its name into the field. Save sends a
 * School with that name, and the id SchoolFilter finds for it among the shown rows, along with the
 * caller's location and grade. Success updates the users, posts the reload notification and pops
 * back to the personal info screen.
 */
#include "settings/screen/profile/ModifySchoolViewController.h"

#include "account/location/LocationService.h"
#include "account/model/Location.h"
#include "account/model/School.h"
#include "account/model/User.h"
#include "account/model/UserExInfo.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/StringStyle.h"
#include "kit/modal/KXToast.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/form/LoginForm.h"
#include "settings/screen/profile/ModifySchoolCell.h"
#include "settings/screen/profile/ModifyUserInfoViewController.h"
#include "settings/screen/profile/ProfileInterface.h"
#include "settings/screen/profile/SchoolFilter.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {
namespace {

constexpr CGFloat kSchoolFieldTop = 10;
constexpr CGFloat kSchoolFieldHeight = 40;

}  // namespace

struct ModifySchoolInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto frame = ProfileInterface::build(ModifySchoolViewController::kTitle);
    auto save = ProfileInterface::makeBarButton(frame, "保存");
    const CGRect content = frame.content->bounds();
    auto field = LoginForm::makeField(CGRectMake(15, kSchoolFieldTop, content.size.width - 30, kSchoolFieldHeight),
                                      "输入或选择学校名称", false);
    field->setBackgroundColor(UIColor::whiteColor());
    frame.content->addSubview(field);
    // 10 + 40 + 8 gives a list top of 58 points; the touch view fills the rest of the content, and
    // the table lives inside it.
    const CGFloat listTop = kSchoolFieldTop + kSchoolFieldHeight + 8;
    auto touch = UIView::create(CGRectMake(0, listTop, content.size.width, content.size.height - listTop));
    touch->setBackgroundColor(UIColor::whiteColor());
    frame.content->addSubview(touch);
    auto table = ProfileInterface::makeTable(touch);
    auto screen = std::dynamic_pointer_cast<ModifySchoolViewController>(owner);
    // When the owner is not this screen type, only the views come back, with no outlets or
    // actions.
    if (!screen) return {frame.view};
    using Screen = ModifySchoolViewController;
    screen->setView(frame.view);
    screen->myTextField_ = field;
    screen->buttonSave_ = save;
    screen->buttonBack_ = frame.back;
    screen->myTableView_ = table;
    screen->touchView_ = touch;
    table->setDataSource(screen);
    table->setDelegate(screen);
    field->setDelegate(screen);
    addScreenAction(*field, screen, &Screen::handleReturn, UIControlEventEditingDidEndOnExit);
    addScreenAction(*save, screen, &Screen::handleSave, UIControlEventTouchUpInside);
    addScreenAction(*frame.back, screen, &Screen::handleBack, UIControlEventTouchUpInside);
    return {frame.view};
  }
};

ModifySchoolViewController::ModifySchoolViewController() : BaseViewController(kName) {}

ModifySchoolViewController::~ModifySchoolViewController() {
  if (tapGesture_) tapGesture_->stopObserving();
}

void ModifySchoolViewController::registerClass() {
  ModifySchoolCell::registerNib();
  UINib::registerBuilder(kName, &ModifySchoolInterfaceBuilder::build);
  ScreenTable::define<ModifySchoolViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("handleTextChange:", &ModifySchoolViewController::handleTextChange));
  nameScreenActions("ModifySchoolViewController", screenAction("handleTap:", &ModifySchoolViewController::handleTap),
                    screenAction("handleReturn:", &ModifySchoolViewController::handleReturn),
                    screenAction("handleSave:", &ModifySchoolViewController::handleSave),
                    screenAction("handleBack:", &ModifySchoolViewController::handleBack));
}

void ModifySchoolViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<ModifySchoolViewController>();
  errorStr_.clear();
  mySchoolName_.clear();
  schools_.clear();
  searchSchools_.clear();
  // Editing-changed is wired here at load, not in the builder, so every keystroke runs
  // handleTextChange.
  addScreenAction(*myTextField_, self, &ModifySchoolViewController::handleTextChange, UIControlEventEditingChanged);
  tapGesture_ = KeyboardFoldTap::create({view()}, self, &ModifySchoolViewController::handleTap);
  tapGesture_->startObserving();
  myTableView_->registerNib(ModifySchoolCell::kNibName, ModifySchoolCell::kReuseIdentifier);
  // This record exists only for the school-list request: it carries the caller's location and
  // grade, and no school.
  localExInfo_ = std::make_shared<UserExInfo>();
  localExInfo_->location = userExInfo ? userExInfo->location : nullptr;
  localExInfo_->grade = grade;
  loadingView_ = LoadingView::loadingViewOnDelegate(std::static_pointer_cast<LoadingViewDelegate>(self),
                                                    LoadingView::kStyleDimmedSpinner);
  // The first-load view takes the touch view's area, so it covers exactly where the list will be.
  const CGRect area = touchView_->bounds();
  firstLoadView_ =
      FirstLoadView::initWithLoadingText("", CommonUtil::getRealFitRectx(0, 0, area.size.width, area.size.height));
  firstLoadView_->setDelegate(std::static_pointer_cast<FirstLoadViewDelegate>(self));
  touchView_->addSubview(firstLoadView_);
  firstLoadView_->startLoading();
  requestSchools();
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack_, *this);
}

void ModifySchoolViewController::requestSchools() {
  auto service = LocationService::getInstance();
  service->setGetSchoolsInfoDelegate(sharedFromThisAs<ModifySchoolViewController>());
  service->startGetSchoolsInfo(localExInfo_);
}

void ModifySchoolViewController::reloadData(FirstLoadView&) {
  firstLoadView_->startLoading();
  requestSchools();
}

void ModifySchoolViewController::didGetSchoolsInfoSuccess(const std::vector<std::shared_ptr<School>>& schools) {
  // Appended, then the rows are rebuilt for whatever term is already typed in the field.
  schools_.insert(schools_.end(), schools.begin(), schools.end());
  firstLoadView_->loadSuccess();
  resetRows();
  myTableView_->reloadData();
}

void ModifySchoolViewController::didGetSchoolsInfoFail(const std::shared_ptr<ServiceResultObject>& result) {
  firstLoadView_->loadFailWithDetail(LoginForm::resultDetail(result));
}

void ModifySchoolViewController::resetRows() { searchSchools_ = SchoolFilter::reset(schools_, mySchoolName_); }

void ModifySchoolViewController::filterRows() {
  searchSchools_ = SchoolFilter::filter(schools_, mySchoolName_);
  myTableView_->reloadData();
}

void ModifySchoolViewController::handleTextChange(UIControl&) {
  mySchoolName_ = myTextField_->text();
  // An empty field brings back the unfiltered rows at once, even while composing.
  if (mySchoolName_.empty()) {
    resetRows();
    myTableView_->reloadData();
    return;
  }
  // While an input method composes, the text is not what the user means yet.
  if (!myTextField_->markedTextRange()) filterRows();
}

bool ModifySchoolViewController::textField(UITextField&, NSRange, const std::string& replacement) {
  return !LoginForm::refusesReplacement(replacement, true);
}

std::int64_t ModifySchoolViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(searchSchools_.size());
}

std::shared_ptr<UITableViewCell> ModifySchoolViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<ModifySchoolCell>(
      tableView.dequeueReusableCellWithIdentifier(ModifySchoolCell::kReuseIdentifier, indexPath));
  // at() throws when the row lies outside searchSchools_.
  const auto& school = searchSchools_.at(static_cast<std::size_t>(indexPath.row));
  // The typed entry shows the term itself, plain.
  const bool plain = mySchoolName_.empty() || indexPath.row == 0;
  cell->setLabelTextWithRed(school->schoolName(), plain ? std::string() : mySchoolName_);
  return cell;
}

CGFloat ModifySchoolViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return ModifySchoolCell::kHeight;
}

void ModifySchoolViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) {
  // A row outside the current results is only deselected.
  if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < searchSchools_.size()) {
    // Filling the field this way sends no editing-changed event: the rows
    // stay as they are.
    myTextField_->setText(searchSchools_[static_cast<std::size_t>(indexPath.row)]->schoolName());
  }
  tableView.deselectRowAtIndexPath(indexPath, true);
}

bool ModifySchoolViewController::isLegalSchoolName(const std::string& name) {
  // The only checks are not empty and at most kMaxNameBytes bytes; there is no lower bound, unlike
  // nicknames.
  if (name.empty()) {
    errorStr_ = kEmptyName;
    return false;
  }
  if (StringStyle::getByteLength(name) > kMaxNameBytes) {
    errorStr_ = kNameTooLong;
    return false;
  }
  return true;
}

void ModifySchoolViewController::handleSave(UIControl&) {
  myTextField_->resignFirstResponder();
  const std::string name = myTextField_->text();
  if (!isLegalSchoolName(name)) {
    // A broken name only shows a toast: no spinner and no request.
    KXToast::makeToast(errorStr_, 0);
    return;
  }
  loadingView_->startShow();
  auto school = std::make_shared<School>();
  // Looked up among the rows shown now, so a name picked from the list carries that school's id.
  school->schoolId = SchoolFilter::idForName(searchSchools_, name);
  school->setSchoolName(name);
  auto info = std::make_shared<UserExInfo>();
  info->school = school;
  // Taken from the caller's userExInfo, the same source localExInfo_ was filled from at load.
  info->location = userExInfo ? userExInfo->location : nullptr;
  info->grade = grade;
  auto service = LocationService::getInstance();
  service->setUpdateSchoolInfoDelegate(sharedFromThisAs<ModifySchoolViewController>());
  service->startUpdateSchoolInfo(info);
}

void ModifySchoolViewController::didUpdateSchoolInfoSuccess(const std::shared_ptr<ServiceResultObject>&,
                                                            const std::shared_ptr<UserExInfo>& saved) {
  loadingView_->dismiss();
  // The slot is released so a later reply on it cannot reach this screen.
  LocationService::getInstance()->setUpdateSchoolInfoDelegate(nullptr);
  if (currentUser) {
    if (!currentUser->exInfo) currentUser->exInfo = std::make_shared<UserExInfo>();
    auto& info = *currentUser->exInfo;
    if (!info.school) info.school = std::make_shared<School>();
    // The grade always follows the saved record. The school id and name are copied only when the
    // saved school has a name and the grade is above 0; otherwise the earlier school stays, or an
    // empty one created above.
    info.grade = saved->grade;
    if (saved->school && !saved->school->schoolName().empty() && saved->grade > 0) {
      info.school->schoolId = saved->school->schoolId;
      info.school->setSchoolName(saved->school->schoolName());
    }
  }
  // Posted even when no personal info screen is on the stack.
  NotificationCenter::defaultCenter()->post(ModifyUserInfoViewController::kNeedReloadNotification);
  auto screen = ProfileInterface::findInStack<ModifyUserInfoViewController>(*this);
  // Without that screen in the stack, the chooser stays where it is, with its spinner already
  // gone.
  if (!screen) return;
  if (auto user = screen->currentUser()) {
    if (!user->exInfo) user->exInfo = std::make_shared<UserExInfo>();
    // Unlike currentUser above, this user takes the saved school, location and grade as they are,
    // with no checks.
    user->exInfo->school = saved->school;
    user->exInfo->location = saved->location;
    user->exInfo->grade = saved->grade;
  }
  // Returns straight to the personal info screen, removing any screens pushed after it, this one
  // included.
  if (auto navigation = navigationController()) navigation->popToViewController(screen, true);
}

void ModifySchoolViewController::didUpdateSchoolInfoFail(const std::shared_ptr<ServiceResultObject>& result,
                                                         const std::shared_ptr<UserExInfo>&) {
  // The slot is released first, then the spinner goes, so the failure toast is not blocked.
  LocationService::getInstance()->setUpdateSchoolInfoDelegate(nullptr);
  loadingView_->dismiss();
  // The user may save again; say why this one did not go through.
  KXToast::makeToast(LoginForm::resultDetail(result), 0);
}

void ModifySchoolViewController::handleReturn(UIControl&) {
  // Return replays a tap on save, so both paths check and send the name the same way.
  buttonSave_->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

void ModifySchoolViewController::handleBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Tapping outside the field folds the keyboard without saving.
void ModifySchoolViewController::handleTap() { myTextField_->resignFirstResponder(); }

}  // namespace kelvo
