/*
 * Builds the settings home in code and keeps its labels in step with a SettingViewModel.
 * SettingInterfaceBuilder makes a logged-in layout, a logged-out layout and a common section.
 * viewDidLoad adds the layout for the current login state to the scroll view and starts key-value
 * observation of the model. viewWillAppear refills the labels and, through updateOtherView, places
 * the common section under that layout and sizes the scroll content. Most row taps push a screen
 * made by name from ScreenTable.
 */
#include "settings/screen/home/SettingViewController.h"

#include "account/app/AppManager.h"
#include "account/manager/KXVersionManager.h"
#include "account/manager/TipsEventManager.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "settings/screen/home/SettingViewModel.h"
#include "settings/screen/profile/ModifyUserInfoViewController.h"
#include "settings/screen/profile/ProfileInterface.h"
#include "settings/screen/share/SoftwareShareViewController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "social/SdkManager.h"
#include "social/UserShareObject.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"
#include "web/screen/WapBrowserViewController.h"

namespace kelvo {
namespace {

// Height of every settings row; a section is this times its row count.
constexpr CGFloat kSettingRowHeight = 44;
// Gap between sections and at the left and right of each section.
constexpr CGFloat kSettingGap = 10;
// The model keys watched by addObserver and dropped by removeObserver. Both walk this one list, so
// a key added here also needs a case in the observer block.
constexpr const char* kObservedKeys[] = {"isAppVersionLatest", "schoolInfo", "bindSina", "bindPhone"};

using SettingAction = void (SettingViewController::*)(UIControl&);

// One row as listed in the builder: its title and the member its button calls.
struct SettingRowEntry {
  const char* title;
  SettingAction action;
};

// The views of one built row; the value label is kept by the screen to fill later.
struct SettingRow {
  std::shared_ptr<UIView> view;
  std::shared_ptr<UIButton> button;
  std::shared_ptr<UILabel> value;
};

// A row of a section: a full-width button drawn with the row's pictures,
// its title on the left and a value on the right.
SettingRow makeSettingRow(const std::shared_ptr<SettingViewController>& screen, const std::shared_ptr<UIView>& section,
                          CGFloat y, const SettingRowEntry& entry, const ProfileInterface::RowPictures& pictures) {
  const CGFloat width = section->bounds().size.width;
  SettingRow row;
  row.view = UIView::create(CGRectMake(0, y, width, kSettingRowHeight));
  row.button = UIButton::create(CGRectMake(0, 0, width, kSettingRowHeight));
  row.button->setBackgroundImage(UIImage::imageNamed(pictures.normal), UIControlStateNormal);
  row.button->setBackgroundImage(UIImage::imageNamed(pictures.highlighted), UIControlStateHighlighted);
  // The button calls the entry's member on the screen.
  addScreenAction(*row.button, screen, entry.action, UIControlEventTouchUpInside);
  row.view->addSubview(row.button);
  auto title = UILabel::create(CGRectMake(15, 0, 130, kSettingRowHeight));
  title->setFont(UIFont::systemFontOfSize(16));
  title->setTextColor(UIColor::darkGrayColor());
  title->setText(entry.title);
  // The labels take no touches, so taps on the text reach the button under them.
  title->setUserInteractionEnabled(false);
  row.view->addSubview(title);
  // The value runs from x 140 to 20 points before the section's right edge, e.g. 140 to 280 in a
  // 300-wide section.
  row.value = UILabel::create(CGRectMake(140, 0, width - 160, kSettingRowHeight));
  row.value->setFont(UIFont::systemFontOfSize(14));
  row.value->setTextColor(UIColor::grayColor());
  row.value->setTextAlignment(NSTextAlignment::Right);
  row.value->setUserInteractionEnabled(false);
  row.view->addSubview(row.value);
  section->addSubview(row.view);
  return row;
}

// A section of rows at `y`, the pictures by each row's place; the section
// grows to its rows.
std::vector<SettingRow> makeSettingSection(const std::shared_ptr<SettingViewController>& screen,
                                           const std::shared_ptr<UIView>& container, CGFloat y,
                                           const std::vector<SettingRowEntry>& entries, std::shared_ptr<UIView>& section) {
  const CGFloat width = container->bounds().size.width;
  // Width leaves a 10-point gap on each side, and height is rows times 44, e.g. five account rows
  // make 220 points.
  section = UIView::create(CGRectMake(kSettingGap, y, width - 2 * kSettingGap, kSettingRowHeight * entries.size()));
  std::vector<SettingRow> rows;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // rowPictures chooses each row's pictures by its index among entries.size() rows.
    rows.push_back(makeSettingRow(screen, section, kSettingRowHeight * static_cast<CGFloat>(i), entries[i],
                                  ProfileInterface::rowPictures(i, entries.size(), true)));
  }
  container->addSubview(section);
  return rows;
}

std::shared_ptr<UIImageView> makeNewMark(const SettingRow& row) {
  // The mark sits at x 110 inside the row, right of the title; callers show or hide it.
  auto mark = UIImageView::create(CGRectMake(110, 16, 12, 12));
  mark->setImage(UIImage::imageNamed("image_setting_new_mark"));
  row.view->addSubview(mark);
  return mark;
}

// Bottom edge in the parent's coordinates, used to stack views under one another.
CGFloat bottomOf(const std::shared_ptr<UIView>& view) { return CGRectGetMaxY(view->frame()); }

// Moves a view without changing its size.
void setOrigin(const std::shared_ptr<UIView>& view, CGFloat x, CGFloat y) {
  CGRect frame = view->frame();
  frame.origin = CGPointMake(x, y);
  view->setFrame(frame);
}

}  // namespace

struct SettingInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto frame = ProfileInterface::build(SettingViewController::kTitle);
    // Any other owner gets only the bare frame.
    auto screen = std::dynamic_pointer_cast<SettingViewController>(owner);
    if (!screen) return {frame.view};
    using S = SettingViewController;
    screen->setView(frame.view);
    screen->buttonBack_ = frame.back;
    addScreenAction(*frame.back, screen, &S::handleBack, UIControlEventTouchUpInside);
    const CGFloat width = frame.content->bounds().size.width;
    // The scroll view fills the content area; its content size is set later by updateOtherView.
    screen->scrollView_ = UIScrollView::create(frame.content->bounds());
    frame.content->addSubview(screen->scrollView_);

    // The logged-in layout: account rows, preference rows, the common
    // section and the logout button.
    screen->viewHasLogin_ = UIView::create(CGRectMake(0, 0, width, 600));
    // bindView holds the account rows and, under them, the preference rows;
    // the common section hangs under it.
    screen->bindView_ = UIView::create(CGRectMake(0, 0, width, 0));
    // The 600 and 400 heights of the two layouts are only starting values; updateOtherView resets
    // the height of the one shown.
    screen->viewHasLogin_->addSubview(screen->bindView_);
    std::shared_ptr<UIView> accountSection;
    std::shared_ptr<UIView> preferences;
    // The account section starts one gap below the top of bindView. Its five rows end at 10 + 220
    // = 230, so the preferences start at 240.
    auto account = makeSettingSection(screen, screen->bindView_, kSettingGap,
                                      {{"昵称", &S::onClickModifyUserName},
                                       {"学校年级", &S::onClickModifyUserInfo},
                                       {"手机绑定", &S::onClickBindingPhone},
                                       {"新浪微博", &S::onClickBindingSina},
                                       {"密码", &S::onClickResetPassword}},
                                      accountSection);
    // Filled from the model in viewWillAppear, and for school, Sina and phone also by the
    // observer.
    screen->labelUserName_ = account[0].value;
    screen->labelSchoolInfo_ = account[1].value;
    screen->labelPhoneNumber_ = account[2].value;
    screen->labelSina_ = account[3].value;
    screen->labelResetPassword_ = account[4].value;
    auto prefs = makeSettingSection(screen, screen->bindView_, bottomOf(accountSection) + kSettingGap,
                                    {{"消息通知", &S::onClickNotificationSetting},
                                     {"图片模式", &S::onClickImageModeSet},
                                     {"分享给好友", &S::onClickSoftwareShare},
                                     {"二维码分享", &S::onClickQRcodeShare},
                                     {"答题攻略", &S::onClickShowGongLue},
                                     {"给我们评分", &S::onClickGiveAMark}},
                                    preferences);
    // Only the image-mode value and the share row's mark are kept from this section.
    screen->labelImageMode_ = prefs[1].value;
    screen->imageShareNew_ = makeNewMark(prefs[2]);
    // bindView grows to the bottom of the preferences, 240 + 6 × 44 = 504, which updateOtherView
    // uses to place the common section.
    screen->bindView_->setFrame(CGRectMake(0, 0, width, bottomOf(preferences)));
    // y is 0 here; updateOtherView moves the button under the common section.
    screen->logoutButton_ = UIButton::create(CGRectMake(kSettingGap, 0, width - 2 * kSettingGap, 44));
    screen->logoutButton_->setTitle("退出登录", UIControlStateNormal);
    screen->logoutButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    screen->logoutButton_->setBackgroundColor(UIColor::colorWithRed(0.86, 0.3, 0.26, 1));
    addScreenAction(*screen->logoutButton_, screen, &S::onClickLogout, UIControlEventTouchUpInside);
    screen->viewHasLogin_->addSubview(screen->logoutButton_);

    // The logged-out layout: image mode, sharing and notifications first.
    screen->viewHasNotLogin_ = UIView::create(CGRectMake(0, 0, width, 400));
    // The logged-out list repeats the first four preference rows with views and labels of its own;
    // its value and mark are set together with the logged-in ones.
    auto share = makeSettingSection(screen, screen->viewHasNotLogin_, kSettingGap,
                                    {{"消息通知", &S::onClickNotificationSetting},
                                     {"图片模式", &S::onClickImageModeSet},
                                     {"分享给好友", &S::onClickSoftwareShare},
                                     {"二维码分享", &S::onClickQRcodeShare}},
                                    screen->shareViewNoLogin_);
    screen->labelImageModeNoLogin_ = share[1].value;
    screen->imageShareNewNoLogin_ = makeNewMark(share[2]);

    // The common section: version, recommended apps, help, about.
    screen->otherView_ = UIView::create(CGRectMake(kSettingGap, 0, width - 2 * kSettingGap, 4 * kSettingRowHeight));
    // Built by hand rather than with makeSettingSection because its rows are hidden and moved in
    // updateOtherView, and it joins a layout only there.
    const SettingRowEntry common[] = {{"检查新版本", &S::onClickUpdate},
                                     {"精品推荐", &S::onClickRecommand},
                                     {"帮助", &S::onClickHelp},
                                     {"关于", &S::onClickAbout}};
    // Pictures by place: top, two middle, bottom. updateOtherView swaps the help row's pictures
    // when the rows above it hide.
    const ProfileInterface::RowPictures pictures[] = {
        {"image_setting_cell_top.png", "image_setting_cell_top_down.png"},
        {"image_setting_cell_normal.png", "image_setting_cell_normal_down.png"},
        {"image_setting_cell_normal.png", "image_setting_cell_normal_down.png"},
        {"image_setting_cell_down.png", "image_setting_cell_down_down.png"}};
    std::vector<SettingRow> rows;
    for (std::size_t i = 0; i < 4; ++i) {
      rows.push_back(makeSettingRow(screen, screen->otherView_, kSettingRowHeight * static_cast<CGFloat>(i), common[i],
                                    pictures[i]));
    }
    // Row views kept so updateOtherView can hide and move them.
    screen->updateView_ = rows[0].view;
    screen->recommendView_ = rows[1].view;
    screen->helpView_ = rows[2].view;
    screen->helpButton_ = rows[2].button;
    screen->aboutView_ = rows[3].view;
    // The latest-version hint and the new-version mark share the update row; updateVersionLabel
    // shows one and hides the other.
    screen->labelCurrentVersionLatestHintsNoLogin_ = rows[0].value;
    screen->labelCurrentVersionLatestHintsNoLogin_->setText("已是最新版本");
    screen->imageHasNewVersionHintsNoLogin_ = makeNewMark(rows[0]);
    return {frame.view};
  }
};

// The heap int's address is a context only this screen uses, so its observer block can tell its
// own notifications apart.
SettingViewController::SettingViewController()
    : BaseViewController(kName), viewModelContext_(std::make_shared<int>(0)) {}

// removeObserver does nothing unless addObserver ran and a model exists.
SettingViewController::~SettingViewController() { removeObserver(); }

void SettingViewController::registerClass() {
  SettingViewModel::registerClass();
  UINib::registerBuilder(kName, &SettingInterfaceBuilder::build);
  ScreenTable::define<SettingViewController, BaseViewController>(kName);
  using S = SettingViewController;
  // Registers each action under its selector-style name, from the account rows down to back.
  nameScreenActions(kName, screenAction("onClickModifyUserName:", &S::onClickModifyUserName),
                    screenAction("onClickModifyUserInfo:", &S::onClickModifyUserInfo),
                    screenAction("onClickBindingPhone:", &S::onClickBindingPhone),
                    screenAction("onClickBindingSina:", &S::onClickBindingSina),
                    screenAction("onClickResetPassword:", &S::onClickResetPassword),
                    screenAction("onClickNotificationSetting:", &S::onClickNotificationSetting),
                    screenAction("onClickImageModeSet:", &S::onClickImageModeSet),
                    screenAction("onClickSoftwareShare:", &S::onClickSoftwareShare),
                    screenAction("onClickQRcodeShare:", &S::onClickQRcodeShare),
                    screenAction("onClickGiveAMark:", &S::onClickGiveAMark),
                    screenAction("onClickShowGongLue:", &S::onClickShowGongLue),
                    screenAction("onClickUpdate:", &S::onClickUpdate),
                    screenAction("onClickRecommand:", &S::onClickRecommand),
                    screenAction("onClickHelp:", &S::onClickHelp), screenAction("onClickAbout:", &S::onClickAbout),
                    screenAction("onClickLogout:", &S::onClickLogout), screenAction("handleBack:", &S::handleBack));
}

void SettingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Opened by name (a command link) nobody gave a model or a user.
  if (!viewModel_) viewModel_ = SettingViewModel::create();
  // Falls back to the signed-in user from the user center.
  if (!current_user_) current_user_ = UserCenter::myUserCenter()->myUser();
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack_, *this);
  const bool loggedIn = UserCenter::myUserCenter()->isLoggedIn();
  // Only one layout enters the scroll view; updateOtherView later tells which one from its
  // superview.
  scrollView_->addSubview(loggedIn ? viewHasLogin_ : viewHasNotLogin_);
  // Both share marks follow the model's flag; onClickSoftwareShare hides both.
  const bool showMark = viewModel_->isShareMarkShow();
  imageShareNew_->setHidden(!showMark);
  imageShareNewNoLogin_->setHidden(!showMark);
  // Observation starts before updateExInfo, so any change it makes to the watched keys reaches the
  // labels.
  addObserver();
  viewModel_->updateExInfo();
}

void SettingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Rows and sizes are recomputed on every appearance from the current verify state.
  updateOtherView(AppManager::sharedManager()->isVerifyPassed());
  labelUserName_->setText(viewModel_->userName());
  labelResetPassword_->setText(viewModel_->resetPassword());
  labelPhoneNumber_->setText(viewModel_->bindPhone());
  labelSina_->setText(viewModel_->bindSina());
  labelSchoolInfo_->setText(viewModel_->schoolInfo());
  labelImageMode_->setText(viewModel_->imageMode());
  labelImageModeNoLogin_->setText(viewModel_->imageMode());
  updateVersionLabel(viewModel_->isAppVersionLatest());
}

void SettingViewController::addObserver() {
  // The block holds a weak pointer, so observing does not keep the screen alive, and a change
  // after the screen is gone is ignored.
  std::weak_ptr<SettingViewController> weak = std::static_pointer_cast<SettingViewController>(shared_from_this());
  const void* context = viewModelContext_.get();
  for (const char* key : kObservedKeys) {
    ClassRegistry::addObserver(*viewModel_, this, key, context, [weak, context](const KeyValueChange& change) {
      auto self = weak.lock();
      // Changes with another context were registered by someone else and are skipped.
      if (!self || change.context != context) return;
      const Value& value = change.newValue;
      if (change.key == "isAppVersionLatest") {
        // A missing or non-boolean value counts as not latest.
        self->updateVersionLabel(value.is_boolean() && value.get<bool>());
        return;
      }
      // A non-string value clears the label.
      const std::string text = value.is_string() ? value.get<std::string>() : std::string();
      if (change.key == "schoolInfo") self->labelSchoolInfo_->setText(text);
      if (change.key == "bindSina") self->labelSina_->setText(text);
      if (change.key == "bindPhone") self->labelPhoneNumber_->setText(text);
    });
  }
  observing_ = true;
}

void SettingViewController::removeObserver() {
  if (!observing_ || !viewModel_) return;
  for (const char* key : kObservedKeys) ClassRegistry::removeObserver(*viewModel_, this, key, viewModelContext_.get());
  observing_ = false;
}

void SettingViewController::updateOtherView(bool verifyPassed) {
  // The update and recommend rows show only when verification passed.
  recommendView_->setHidden(!verifyPassed);
  updateView_->setHidden(!verifyPassed);
  // Shown: update at 0, recommend at 44, help at 88 and about at 132, so the section is 176 high.
  // Hidden: help moves to 0 with the top picture and about to 44, so the section is 88 high.
  if (verifyPassed) {
    setOrigin(recommendView_, 0, bottomOf(updateView_));
    setOrigin(helpView_, 0, bottomOf(recommendView_));
    helpButton_->setBackgroundImage(UIImage::imageNamed("image_setting_cell_normal"), UIControlStateNormal);
    helpButton_->setBackgroundImage(UIImage::imageNamed("image_setting_cell_normal_down"), UIControlStateHighlighted);
  } else {
    setOrigin(helpView_, 0, 0);
    helpButton_->setBackgroundImage(UIImage::imageNamed("image_setting_cell_top"), UIControlStateNormal);
    helpButton_->setBackgroundImage(UIImage::imageNamed("image_setting_cell_top_down"), UIControlStateHighlighted);
  }
  setOrigin(aboutView_, 0, bottomOf(helpView_));
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  CGRect other = otherView_->frame();
  other.origin.x = kSettingGap;
  other.size.width = width - 2 * kSettingGap;
  other.size.height = bottomOf(aboutView_);
  // Which layout shows is read from which one is in the view tree, set once in viewDidLoad.
  const bool loggedIn = viewHasLogin_->superview() != nullptr;
  const auto& container = loggedIn ? viewHasLogin_ : viewHasNotLogin_;
  CGRect containerFrame = container->frame();
  if (loggedIn) {
    // Logged in: the common section sits a gap under bindView (504 + 10 = 514), logout a gap under
    // that, and the layout ends a gap below logout.
    other.origin.y = bottomOf(bindView_) + kSettingGap;
    otherView_->setFrame(other);
    CGRect logout = logoutButton_->frame();
    logout.origin.y = bottomOf(otherView_) + kSettingGap;
    logoutButton_->setFrame(logout);
    containerFrame.size.height = bottomOf(logoutButton_) + kSettingGap;
  } else {
    // Logged out: the common section sits a gap under the share section, and the layout ends a gap
    // below it.
    other.origin.y = bottomOf(shareViewNoLogin_) + kSettingGap;
    otherView_->setFrame(other);
    containerFrame.size.height = bottomOf(otherView_) + kSettingGap;
  }
  // Added on the first layout only; later calls just move and resize it.
  if (!otherView_->superview()) container->addSubview(otherView_);
  containerFrame.origin = CGPointMake(0, 0);
  container->setFrame(containerFrame);
  // The scroll content matches the layout so the whole list can be scrolled to.
  scrollView_->setContentSize(containerFrame.size);
}

void SettingViewController::updateVersionLabel(bool isLatest) {
  // Saves the update tip event every time the version is reported not latest, including on each
  // viewWillAppear.
  if (!isLatest) TipsEventManager::sharedManager()->saveTipsEvent(kUpdateTipEvent);
  labelCurrentVersionLatestHintsNoLogin_->setHidden(!isLatest);
  imageHasNewVersionHintsNoLogin_->setHidden(isLatest);
}

void SettingViewController::pushScreen(const std::string& name) {
  auto screen = ScreenTable::create(name);
  // Pushes nothing when the name gives no screen or there is no navigation controller.
  if (auto navigation = navigationController(); navigation && screen) navigation->pushViewController(screen, true);
}

void SettingViewController::onClickModifyUserName(UIControl&) { pushScreen("ModifyNameViewController"); }

void SettingViewController::onClickModifyUserInfo(UIControl&) {
  // This screen needs the current user, so it is made and set up here rather than through
  // pushScreen.
  auto info = std::dynamic_pointer_cast<ModifyUserInfoViewController>(
      ScreenTable::create(ModifyUserInfoViewController::kName));
  if (!info) return;
  info->setCurrentUser(current_user_);
  if (auto navigation = navigationController()) navigation->pushViewController(info, true);
}

void SettingViewController::onClickBindingPhone(UIControl&) { pushScreen("BindingPhoneViewController"); }

void SettingViewController::onClickBindingSina(UIControl&) {
  const auto& account = WeiboManager::sharedManager()->sinaAccount();
  // A Sina account with a non-empty account name opens the binding screen; otherwise the OAuth
  // flow starts.
  if (account && !account->weiboAccount.empty()) {
    pushScreen("BindingSinaViewController");
    return;
  }
  // The model binds what this row asked for.
  SdkManager::sharedManager()->sinaWeiboOauth(viewModel_);
}

void SettingViewController::onClickResetPassword(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("1502", "1502");
  pushScreen("ResetPasswordViewController");
}

void SettingViewController::onClickNotificationSetting(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("1505", "1505");
  pushScreen("NotificationSettingViewController");
}

void SettingViewController::onClickImageModeSet(UIControl&) { pushScreen("ImageModeSetViewController"); }

void SettingViewController::onClickSoftwareShare(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("1510", "1510");
  // Either mark showing means the share row is still marked new. 0 is stored under the model's
  // share-mark key and both marks hide now.
  if (!imageShareNew_->isHidden() || !imageShareNewNoLogin_->isHidden()) {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(Value(0), SettingViewModel::kShareMarkKey);
    imageShareNew_->setHidden(true);
    imageShareNewNoLogin_->setHidden(true);
    defaults->synchronize();
  }
  auto panel = std::make_shared<SoftwareShareViewController>();
  // The panel asks for a payload per share type; each call builds a new share object for the
  // chosen type.
  panel->setDataBlock([](std::int32_t shareType) {
    return std::make_shared<UserShareObject>(UserShareObject::appSharePayload(0, shareType));
  });
  // Presented without animation rather than pushed.
  if (auto navigation = navigationController()) navigation->presentViewController(panel, false);
}

void SettingViewController::onClickQRcodeShare(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("1511", "1511");
  pushScreen("QRcodeShareViewController");
}

void SettingViewController::onClickGiveAMark(UIControl&) {
  const Value url = Bundle::mainBundle()->objectForInfoDictionaryKey(kAppStoreKey);
  // Does nothing when the info dictionary holds no non-empty string under kAppStoreKey.
  if (url.is_string() && !url.get<std::string>().empty()) {
    UIApplication::sharedApplication()->openURL(url.get<std::string>());
  }
}

void SettingViewController::onClickShowGongLue(UIControl&) {
  // The guide page's address comes from the server configuration's site address for kGuidePath.
  auto page = std::make_shared<WapBrowserViewController>(ServerConfig::shared()->siteAddress(kGuidePath), "答题攻略");
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void SettingViewController::onClickUpdate(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("1504", "1504");
  KXVersionManager::sharedManager()->checkVersion(true);
}

void SettingViewController::onClickRecommand(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("1513", "1513");
  pushScreen("RecommandViewController");
}

void SettingViewController::onClickHelp(UIControl&) { pushScreen("HelpViewController"); }

void SettingViewController::onClickAbout(UIControl&) { pushScreen("AboutViewController"); }

void SettingViewController::onClickLogout(UIControl&) {
  // The logout result is ignored. The login screen is presented right away, and this screen is
  // popped from the navigation stack.
  UserCenter::myUserCenter()->logout([](const std::shared_ptr<ServiceResultObject>&) {});
  auto navigation = navigationController();
  if (!navigation) return;
  navigation->presentViewController(LoginNavigationController::initAccordingToLoginRecord(), true);
  navigation->popViewControllerAnimated(true);
}

void SettingViewController::handleBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace kelvo
