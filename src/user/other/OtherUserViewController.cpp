/*
 * Builds the profile screen's interface in code and wires its parts together. The parts are a
 * clear-backed table, a hidden holder for the floating strip, two title bars (clear and green, the
 * green one starting transparent), a shared spinner, empty picture and message, and two pull
 * indicators. buildProfileInterface creates the header and strip controllers and three
 * loader–adapter pairs. It links each pair both ways and gives every adapter the same shared views
 * plus its own retry footer. viewDidLoad then passes the user to the header and the loaders, adds
 * the child controllers, places the shared views in the table, selects the questions tab and
 * inserts the pull indicators above the table.
 */
#include "user/other/OtherUserViewController.h"

#include <utility>

#include "account/model/User.h"
#include "foundation/style/ColorStyle.h"
#include "kit/control/KXTableView.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "user/other/LoadOtherUserAnswersProxy.h"
#include "user/other/LoadOtherUserCommunitiesProxy.h"
#include "user/other/LoadOtherUserQuestionsProxy.h"
#include "user/other/OtherUserDetailViewController.h"
#include "user/other/OtherUserSwitchViewController.h"
#include "user/other/ShowOtherUserAnswersAdapter.h"
#include "user/other/ShowOtherUserCommunitiesAdapter.h"
#include "user/other/ShowOtherUserQuestionsAdapter.h"
#include "user/view/KXRefreshLoadingView.h"
#include "user/view/UpdatingView.h"

namespace kelvo {
namespace {

// Height of both title bars, and the y at which the floating strip's holder starts.
constexpr CGFloat kProfileTitleBarHeight = 64;
constexpr CGFloat kProfileRefreshHeight = 60;
constexpr CGFloat kProfileUpdateSide = 30;

// One look of the title bar: the back button and the title over a clear
// (over the header's colour) or a green background.
std::shared_ptr<UIView> buildProfileTitleBar(CGFloat width, bool opaque, std::shared_ptr<UIButton>& back,
                                      std::shared_ptr<UILabel>& title) {
  auto bar = UIView::create(CGRectMake(0, 0, width, kProfileTitleBarHeight));
  // The clear bar shows over the header; the green one is given alpha 0 by the builder.
  bar->setBackgroundColor(opaque ? ColorStyle::readableGreenColor() : UIColor::clearColor());
  back = UIButton::create(CGRectMake(5, 27, 60, 30));
  back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  bar->addSubview(back);
  // The title leaves 70 points free on each side for the back button: with width 375 it starts at
  // x 70 and is 235 wide.
  title = UILabel::create(CGRectMake(70, 20, width - 140, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setFont(UIFont::boldSystemFontOfSize(18));
  title->setTextColor(UIColor::whiteColor());
  bar->addSubview(title);
  return bar;
}

// The retry footer of one list; its button asks the list's loader again.
std::shared_ptr<UIView> buildProfileRetryFooter(CGFloat width, std::shared_ptr<UIButton>& button) {
  auto footer = UIView::create(CGRectMake(0, 0, width, 60));
  // The button is centred: with width 375, its x is (375 - 120) / 2 = 127.5.
  button = UIButton::create(CGRectMake((width - 120) / 2, 10, 120, 40));
  button->setTitleColor(UIColor::colorWithRed(0.4, 0.4, 0.4, 1), UIControlStateNormal);
  footer->addSubview(button);
  return footer;
}

// Interface builder for the profile screen, sized to the main screen's bounds.
NibObjects buildProfileInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto table = KXTableView::create(bounds);
  table->setBackgroundColor(UIColor::clearColor());
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  root->addSubview(table);
  // Starts hidden, just under the title bar. viewDidLoad adds the strip's floating copy to it, and
  // the adapters receive it as topSwitchViewBackground.
  auto topBackground = UIView::create(CGRectMake(0, kProfileTitleBarHeight, w, OtherUserSwitchViewController::kStripHeight));
  topBackground->setHidden(true);
  root->addSubview(topBackground);
  std::shared_ptr<UIButton> unavBack, navBack;
  std::shared_ptr<UILabel> unavTitle, navTitle;
  auto navTitleView = buildProfileTitleBar(w, true, navBack, navTitle);
  navTitleView->setAlpha(0);
  root->addSubview(navTitleView);
  // Added after the green bar, so the clear bar lies above it in view order.
  auto unavTitleView = buildProfileTitleBar(w, false, unavBack, unavTitle);
  root->addSubview(unavTitleView);

  // The spinner, empty picture and message are made hidden here; viewDidLoad adds them to the
  // table.
  auto spinner = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::Gray);
  spinner->setHidden(true);
  auto emptyImage = UIImageView::create(CGRectMake(0, 0, 60, 60));
  emptyImage->setImage(UIImage::imageNamed("image_answer_num_bg"));
  emptyImage->setHidden(true);
  auto message = UILabel::create(CGRectMake(0, 0, w - 40, 20));
  message->setTextAlignment(NSTextAlignment::Center);
  message->setFont(UIFont::systemFontOfSize(14));
  message->setTextColor(UIColor::grayColor());
  message->setHidden(true);

  auto screen = std::dynamic_pointer_cast<OtherUserViewController>(owner);
  // Without a profile screen as owner only the bare root comes back, and none of the companions
  // below are made.
  if (!screen) return {root};
  screen->setView(root);
  screen->tableView = table;
  screen->topSwitchBackground = topBackground;
  screen->mainLoadingView = spinner;
  screen->showEmptyTipImage = emptyImage;
  screen->showMessageLabel = message;
  // The name shows once the header has scrolled under the opaque bar.
  screen->labelHeadTitle = navTitle;
  screen->updateView = UpdatingView::create(CGRectMake(0, 0, kProfileUpdateSide, kProfileUpdateSide));
  screen->refreshUpdateView = KXRefreshLoadingView::create(CGRectMake(0, 0, w, kProfileRefreshHeight));

  // The header controller shares the two title bars and both pull indicators with the screen and
  // the adapters.
  auto detail = std::make_shared<OtherUserDetailViewController>();
  detail->unavTitleView = unavTitleView;
  detail->navTitleView = navTitleView;
  detail->updateView = screen->updateView;
  detail->refreshUpdateView = screen->refreshUpdateView;
  screen->detailController = detail;
  auto strip = std::make_shared<OtherUserSwitchViewController>();
  screen->switchController = strip;

  screen->loadQuestionsProxy = std::make_shared<LoadOtherUserQuestionsProxy>();
  screen->loadAnswersProxy = std::make_shared<LoadOtherUserAnswersProxy>();
  screen->loadCommunitiesProxy = std::make_shared<LoadOtherUserCommunitiesProxy>();
  screen->showQuestionsAdapter = std::make_shared<ShowOtherUserQuestionsAdapter>();
  screen->showAnswersAdapter = std::make_shared<ShowOtherUserAnswersAdapter>();
  screen->showCommunitiesAdapter = std::make_shared<ShowOtherUserCommunitiesAdapter>();
  // The strip gets the same three loaders, so choosing a tab there switches these loaders; the
  // destructor later clears these copies.
  strip->loadQuestionsProxy = screen->loadQuestionsProxy;
  strip->loadAnswersProxy = screen->loadAnswersProxy;
  strip->loadCommunitiesProxy = screen->loadCommunitiesProxy;
  const std::pair<std::shared_ptr<LoadOtherUserTableViewProxy>, std::shared_ptr<ShowOtherUserTableViewAdapter>>
      lists[] = {{screen->loadQuestionsProxy, screen->showQuestionsAdapter},
                 {screen->loadAnswersProxy, screen->showAnswersAdapter},
                 {screen->loadCommunitiesProxy, screen->showCommunitiesAdapter}};
  // Each loader and its adapter point at each other. All three adapters share one table, spinner,
  // message, picture, header, strip and pair of indicators, so whichever list is selected drives
  // the same views.
  for (const auto& [loader, adapter] : lists) {
    loader->setAdapter(adapter);
    adapter->setDelegate(loader);
    adapter->tableView = table;
    adapter->detailController = detail;
    adapter->switchController = strip;
    adapter->mainLoadingView = spinner;
    adapter->topSwitchViewBackground = topBackground;
    adapter->showMessageLabel = message;
    adapter->showEmptyTipImage = emptyImage;
    adapter->updateView = screen->updateView;
    adapter->refreshUpdateView = screen->refreshUpdateView;
    // Each adapter gets its own retry footer, and the footer's button calls the paired loader's
    // loadMoreButtonOnClicked.
    adapter->loadMoreDataView = buildProfileRetryFooter(w, adapter->loadMoreDataButton);
    addScreenAction(*adapter->loadMoreDataButton, loader, &LoadOtherUserTableViewProxy::loadMoreButtonOnClicked,
                    UIControlEventTouchUpInside);
  }
  // The back buttons of both bars pop the screen through pushBackView.
  for (const auto& back : {unavBack, navBack}) {
    addScreenAction(*back, screen, &BaseViewController::pushBackView, UIControlEventTouchUpInside);
  }
  ButtonBackSetter::getInstance()->setButtonBack(*unavBack, *screen);
  ButtonBackSetter::getInstance()->setButtonBack(*navBack, *screen);
  // The clear bar's title stays empty; viewDidLoad puts the name only on the green bar's label.
  unavTitle->setText(std::string());
  return {root};
}

}  // namespace

OtherUserViewController::OtherUserViewController(std::shared_ptr<User> otherUser)
    : BaseViewController(kName), otherUser_(std::move(otherUser)) {}

// Drops the strip's references to the loaders when the screen goes, since the strip would
// otherwise keep them alive for as long as it lives.
OtherUserViewController::~OtherUserViewController() {
  if (switchController) {
    switchController->loadQuestionsProxy = nullptr;
    switchController->loadAnswersProxy = nullptr;
    switchController->loadCommunitiesProxy = nullptr;
  }
}

// Must run before the screen is made by name. It registers the builders for this screen, the
// header and the strip, the action names and the initWithOtherUser: initializer.
void OtherUserViewController::registerClass() {
  UINib::registerBuilder(kName, buildProfileInterface);
  OtherUserDetailViewController::registerNib();
  OtherUserSwitchViewController::registerNib();
  nameScreenActions("LoadOtherUserTableViewProxy",
                    screenAction("loadMoreButtonOnClicked:", &LoadOtherUserTableViewProxy::loadMoreButtonOnClicked));
  ShowOtherUserTableViewAdapter::registerActions();
  ScreenTable::define<OtherUserViewController, BaseViewController>(kName).initializer(
      "initWithOtherUser:", [](std::shared_ptr<KVCObject> user) {
        // An argument that is not a User casts to null, which gives a screen with no user;
        // viewDidLoad then leaves the head title unset.
        return std::make_shared<OtherUserViewController>(std::dynamic_pointer_cast<User>(user));
      });
}

void OtherUserViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  // Assumes the builder ran with this screen as owner: the companions and views are used here
  // without null checks.
  detailController->setOtherUser(otherUser_);
  addChildViewController(detailController);
  addChildViewController(switchController);
  for (const auto& loader : {loadQuestionsProxy, loadAnswersProxy, loadCommunitiesProxy}) {
    loader->setOtherUser(otherUser_);
  }
  for (const auto& adapter : {showQuestionsAdapter, showAnswersAdapter, showCommunitiesAdapter}) {
    adapter->navigationController = navigationController();
  }
  // The shared views go inside the table so they scroll with it. All are centred across, the
  // spinner and picture at kSpinnerY and the text at kMessageY.
  tableView->addSubview(mainLoadingView);
  tableView->addSubview(showEmptyTipImage);
  tableView->addSubview(showMessageLabel);
  mainLoadingView->setCenter(CGPointMake(w / 2, kSpinnerY));
  showEmptyTipImage->setCenter(CGPointMake(w / 2, kSpinnerY));
  showMessageLabel->setCenter(CGPointMake(w / 2, kMessageY));
  for (const auto& adapter : {showQuestionsAdapter, showAnswersAdapter, showCommunitiesAdapter}) {
    adapter->createFooterView();
  }
  // Marks the questions loader selected and disables the questions buttons before the screen first
  // appears.
  switchController->selectDefaultTag();
  // The floating strip goes into the hidden holder, so it shows only when the holder is unhidden.
  topSwitchBackground->addSubview(switchController->topSwitchView);
  insertUpdateView();
  // With a null user, the green bar's title stays empty.
  if (otherUser_) labelHeadTitle->setText(otherUser_->username());
}

// Places both pull indicators just above the table's top, each one its own height above it. With a
// refresh height of 60, the refresh view sits at y -60, and both maximum offsets are 60 + 70 =
// 130.
void OtherUserViewController::insertUpdateView() {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat refreshHeight = refreshUpdateView->frame().size.height;
  const CGRect updateFrame = CGRectMake(kUpdateViewX, -updateView->frame().size.height, updateView->frame().size.width,
                                        updateView->frame().size.height);
  // The updating square sits at x kUpdateViewX and stays hidden here.
  updateView->setFrame(updateFrame);
  updateView->setOriginalFrame(updateFrame);
  updateView->setIs_updating(false);
  updateView->setMaxOffset(refreshHeight + kMaxOffsetExtra);
  updateView->setHidden(true);
  // Inserted directly above the table, so the title bars and the strip holder, added later, stay
  // in front of it.
  view()->insertSubviewAbove(updateView, tableView);

  const CGRect refreshFrame = CGRectMake(0, -refreshHeight, w, refreshHeight);
  refreshUpdateView->setFrame(refreshFrame);
  refreshUpdateView->setOriginalFrame(refreshFrame);
  // Phase one uses a frame at y kPhaseOneY and an offset of refreshHeight + kPhaseOneExtra, which
  // is 80 with the builder's 60.
  refreshUpdateView->setPhaseOneFrame(CGRectMake(0, kPhaseOneY, w, refreshHeight));
  refreshUpdateView->setMaxOffsetY(refreshHeight + kMaxOffsetExtra);
  refreshUpdateView->setPhaseOneOffsetY(refreshHeight + kPhaseOneExtra);
  refreshUpdateView->changeStateTo(KXRefreshLoadingView::kStatePull);
  view()->insertSubviewAbove(refreshUpdateView, tableView);
}

}  // namespace kelvo
