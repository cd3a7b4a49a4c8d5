/*
 * Builds a custom bottom bar over a hidden system tab bar and keeps its buttons index-aligned with
 * the tab screens. viewDidLoad reads the bundle list, makes the bar, then for each usable entry
 * creates the screen and a matching button whose tag is that screen's index. A tap selects the
 * button, runs page-specific side effects and selects the screen at that tag. Message-count and
 * daily-mark notifications, plus viewDidAppear, refresh the second button's badge and the red
 * points on the fourth and last buttons.
 */
#include "shell/tabbar/MainTabBarController.h"

#include "account/manager/DailyMarkManager.h"
#include "account/manager/KXVersionManager.h"
#include "account/manager/TipsEventManager.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/data/ColorExtension.h"
#include "messages/count/MessageManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "shell/BundleValues.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/tabbar/MainTabButton.h"
#include "shell/tabbar/MainTabQuestionButton.h"

namespace kelvo {
namespace {

// The one-time tip that, once marked, silences the version point.
constexpr int kVersionTipEvent = 21;

// A missing key or a non-string value gives an empty string, which for "type" or "controller"
// makes the entry skipped.
std::string text(const Value& entry, const char* key) {
  auto found = entry.find(key);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing key or a value not readable as an integer gives 0.
std::int64_t integer(const Value& entry, const char* key) {
  auto found = entry.find(key);
  return found == entry.end() ? 0 : integerFromNumberOrText(*found).value_or(0);
}

// The value must be an integer in range; it becomes a fully opaque colour, and anything else gives
// no colour.
std::optional<UIColor> color(const Value& entry, const char* key) {
  auto found = entry.find(key);
  if (found == entry.end()) return std::nullopt;
  const auto hex = NumberRange::integerInRange(*found);
  if (!hex) return std::nullopt;
  return ColorExtension::colorWithHex(*hex, 1);
}

// A missing or non-array list becomes an empty array, which leaves the bar with no buttons and no
// screens.
Value readConfig() {
  const std::string path = Bundle::mainBundle()->pathForResource("MainTabButtonConfig", "plist");
  auto list = path.empty() ? Result<Value>(Value()) : PropertyList::readFile(path);
  return list && list->is_array() ? *list : Value::array();
}

}  // namespace

MainTabBarController::MainTabBarController() = default;

// Tokens collected in viewDidLoad are removed here so no observer outlives the controller.
MainTabBarController::~MainTabBarController() {
  auto center = NotificationCenter::defaultCenter();
  for (auto token : observers_) center->removeObserver(token);
}

void MainTabBarController::registerClass() {
  ScreenTable::define<MainTabBarController, void>("MainTabBarController");
  // Names the two actions so the screen-action table can reach the tab and question handlers by
  // selector.
  nameScreenActions("MainTabBarController",
                    screenAction("onClickButtonTab:", &MainTabBarController::onClickButtonTab),
                    screenAction("onClickButtonQuestion:", &MainTabBarController::onClickButtonQuestion));
}

// The bar is built before the buttons because button widths come from the bar's bounds.
void MainTabBarController::viewDidLoad() {
  UITabBarController::viewDidLoad();
  tabBar()->setBackgroundColor(UIColor::clearColor());
  tabBar()->setHidden(true);
  view()->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));

  const Value config = readConfig();
  initializeBottomTabBar();
  initializeTabBarAndControllers(config);

  // The observers hold only a weak pointer, so they keep the controller alive no longer than its
  // owners do, and notifications after it is gone do nothing.
  std::weak_ptr<MainTabBarController> weak = sharedFromThisAs<MainTabBarController>();
  auto center = NotificationCenter::defaultCenter();
  observers_.push_back(
      center->addObserver(MessageManager::kUpdateMessageCountNotification, nullptr, [weak](const Notification&) {
        if (auto self = weak.lock()) self->handleUpdateMessageCount();
      }));
  observers_.push_back(
      center->addObserver(DailyMarkManager::kUpdateMarkNotification, nullptr, [weak](const Notification&) {
        if (auto self = weak.lock()) self->updateRedPointState();
      }));
}

void MainTabBarController::initializeBottomTabBar() {
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat height = view()->bounds().size.height;
  // The bar sits at the view's bottom edge; the flexible top margin keeps it there when the view's
  // height changes.
  tabBarView_ = UIView::create(CGRectMake(0, height - kBarHeight, width, kBarHeight));
  tabBarView_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
  auto background = UIImageView::create(tabBarView_->bounds());
  background->setImage(UIImage::imageNamed("image_maintab_background"));
  background->setContentMode(UIViewContentMode::ScaleAspectFill);
  background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  tabBarView_->addSubview(background);
  view()->addSubview(tabBarView_);
}

void MainTabBarController::initializeTabBarAndControllers(const Value& config) {
  // Every config entry counts, usable or not, and an empty list divides by 1. A 375-point bar with
  // 5 entries gives 75-point buttons.
  const CGFloat width =
      tabBarView_->bounds().size.width / static_cast<CGFloat>(std::max<std::size_t>(config.size(), 1));
  CGFloat left = 0;
  Controllers screens;
  std::shared_ptr<UIViewController> questionScreen;
  const auto self = sharedFromThisAs<MainTabBarController>();

  for (const auto& entry : config) {
    if (!entry.is_object()) continue;
    const std::string type = text(entry, "type");
    const std::string controller = text(entry, "controller");
    if ((type != "tab" && type != "question") || controller.empty()) continue;
    auto screen = ScreenTable::create(controller, ScreenTable::kInitWithNibName);
    if (!screen) continue;

    std::shared_ptr<MainTabBarButton> button;
    if (type == "tab") {
      auto tab = MainTabButton::create(CGRectMake(0, 0, 64, 49));
      tab->setTabTitle(text(entry, "title"));
      tab->setTabImage(UIImage::imageNamed(text(entry, "imageNormal")), UIControlStateNormal);
      tab->setTabImage(UIImage::imageNamed(text(entry, "imageHighlighted")), UIControlStateHighlighted);
      tab->setTabTitleColor(color(entry, "colorNormal"), UIControlStateNormal);
      tab->setTabTitleColor(color(entry, "colorHighlighted"), UIControlStateHighlighted);
      // Tab buttons are aligned to the bar's bottom: y = 67 - 49 = 18.
      tab->setFrame(CGRectMake(left, kBarHeight - kTabButtonHeight, width, kTabButtonHeight));
      addScreenAction(*tab, self, &MainTabBarController::onClickButtonTab, UIControlEventTouchUpInside);
      button = tab;
    } else {
      auto question = MainTabQuestionButton::create(CGRectMake(0, 0, 128, 60));
      question->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
      question->setContentEdgeInsets(UIEdgeInsets{0, 0, 0, 0});
      question->setImage(UIImage::imageNamed(text(entry, "imageNormal")), UIControlStateNormal);
      auto highlighted = UIImage::imageNamed(text(entry, "imageHighlighted"));
      question->setImage(highlighted, UIControlStateHighlighted);
      question->setImage(highlighted, UIControlStateSelected);
      // The question button is taller and starts higher: y = 67 - 2 - 60 = 5.
      question->setFrame(CGRectMake(left, kBarHeight - 2 - kQuestionButtonHeight, width, kQuestionButtonHeight));
      addScreenAction(*question, self, &MainTabBarController::onClickButtonQuestion, UIControlEventTouchUpInside);
      // The question button starts selected and its screen is selected after the loop; with
      // several question entries, the last one wins both.
      question->setSelected(true);
      selectedButton_ = question;
      button = question;
      questionScreen = screen;
    }
    button->setPageID(integer(entry, "pageID"));
    // The tag is the index the screen gets in `screens`, which setSelectedIndex uses on a tap.
    button->setTag(static_cast<std::int64_t>(screens.size()));
    tabBarView_->addSubview(button);
    tabBarButtons_.push_back(button);
    screens.push_back(screen);
    // Only a button that was built advances the left edge, so skipped entries leave no slot
    // between buttons.
    left += width;
  }
  setViewControllers(screens);
  // With no question entry, the tab bar controller keeps its own default selection.
  if (questionScreen) setSelectedViewController(questionScreen);
}

void MainTabBarController::viewDidAppear(bool animated) {
  UITabBarController::viewDidAppear(animated);
  MessageManager::getInstance()->requestMessageCount();
  updateRedPointState();
}

void MainTabBarController::selectButton(const std::shared_ptr<MainTabBarButton>& button) {
  // The previous button is held weakly, so one that is already gone is simply not deselected.
  if (auto previous = selectedButton_.lock()) previous->setSelected(false);
  button->setSelected(true);
  selectedButton_ = button;
}

void MainTabBarController::onClickButtonTab(UIControl& sender) {
  auto button = std::dynamic_pointer_cast<MainTabBarButton>(sender.shared_from_this());
  if (!button) return;
  selectButton(button);
  // Pages 3 and 4 clear the button's red point and record the daily mark with the page id as its
  // type; page 1 logs an analytics event.
  switch (button->pageID()) {
    case 3:
    case 4:
      button->hideRedPoint();
      DailyMarkManager::sharedManager()->setMarkStateWithType(static_cast<std::int32_t>(button->pageID()));
      break;
    case 1:
      KXUMSAgent::getInstance()->logEvent("4404", "4404");
      break;
    default:
      break;
  }
  setSelectedIndex(static_cast<std::size_t>(button->tag()));
}

void MainTabBarController::onClickButtonQuestion(UIControl& sender) {
  auto button = std::dynamic_pointer_cast<MainTabBarButton>(sender.shared_from_this());
  if (!button) return;
  selectButton(button);
  setSelectedIndex(static_cast<std::size_t>(button->tag()));
}

void MainTabBarController::gotoPage(std::int64_t pageID) {
  for (const auto& button : tabBarButtons_) {
    if (button->pageID() == pageID) {
      // Sends the button's own touch-up action, so the selection and its side effects match a real
      // tap.
      button->sendActionsForControlEvents(UIControlEventTouchUpInside);
      return;
    }
  }
}

std::int64_t MainTabBarController::pageIDWithControllerName(const std::string& className) const {
  const auto& screens = viewControllers();
  // Buttons and screens are appended together, so index i of each describes the same tab.
  for (std::size_t i = 0; i < screens.size() && i < tabBarButtons_.size(); ++i) {
    if (screens[i]->className() == className) return tabBarButtons_[i]->pageID();
  }
  return -1;
}

std::shared_ptr<UIViewController> MainTabBarController::getTabViewControllerByName(const std::string& className) const {
  for (const auto& screen : viewControllers()) {
    if (screen->className() == className) return screen;
  }
  return nullptr;
}

void MainTabBarController::handleUpdateMessageCount() {
  // Position 1 is the second button; with fewer than two buttons nothing changes.
  if (tabBarButtons_.size() > 1) tabBarButtons_[1]->updateBadge(MessageManager::getInstance()->getTotalMessageCount());
}

void MainTabBarController::updateRedPointState() {
  // The fourth button, at index 3, shows the daily mark of type 3.
  if (tabBarButtons_.size() > 3) {
    const auto& daily = tabBarButtons_[3];
    if (DailyMarkManager::sharedManager()->getMarkStateWithType(3)) {
      daily->showRedPoint();
    } else {
      daily->hideRedPoint();
    }
  }
  if (!tabBarButtons_.empty()) {
    const auto& last = tabBarButtons_.back();
    // The version point shows while an update exists and the version tip has not been marked yet.
    if (KXVersionManager::sharedManager()->hasVersionUpdate() &&
        !TipsEventManager::sharedManager()->existsTipsEvent(kVersionTipEvent)) {
      last->showRedPoint();
    } else {
      last->hideRedPoint();
    }
  }
}

}  // namespace kelvo
